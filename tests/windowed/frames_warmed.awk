# Reads a frame log (TIDEBITE_FRAME_LOG) and fails, naming the frame, when play paid
# for something the game should have done ahead: a frame drawn after the states were
# warmed that draws in a GL state not drawn with before, or a frame after all the
# scene's pictures made ahead went in that still paints one. Also fails when they
# never all went in.
#
#   awk -v warmed=1 -f frames_warmed.awk FRAMES.tsv   (warmed=1: warmed before frame 0)
BEGIN { FS = "\t"; bad = 0 }
FNR == 1 { for (i = 1; i <= NF; ++i) column[$i] = i; next }
{
    notes = $column["notes"]
    if (notes ~ /states warmed/) warmed = 1
    if (warmed && notes ~ /new [23]D states/) { print "frame " $1 " drew in a state not warmed: " notes; bad = 1 }
    if (ahead && notes ~ /made on first use/) { print "frame " $1 " painted what was not made ahead: " notes; bad = 1 }
    if (notes ~ /all made ahead in/) ahead = 1
    ++frames
}
END {
    if (!frames) { print "no frames in the log"; exit 1 }
    if (!ahead) { print "what was made ahead was not all in after " frames " frames"; exit 1 }
    exit bad
}
