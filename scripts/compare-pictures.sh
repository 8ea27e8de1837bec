#!/usr/bin/env bash
# How far two pictures of the same frame differ, region by region: cuts both into a
# grid of COLUMNS x ROWS regions and prints each one's PSNR (ImageMagick's compare;
# "inf" where it is the same), then the whole picture's and the worst region's. With
# MIN_DB it exits 1 when a region falls below it. For pictures taken before and after
# a change to the renderer (`tidebite --screenshot FILE --frames N`, or a script's
# `screenshot FILE`), where the pictures may differ only in small places.
#
#   scripts/compare-pictures.sh OLD.png NEW.png [COLUMNS ROWS [MIN_DB]]   default 8 x 8
set -euo pipefail
if (($# < 2)) || [[ ! -r $1 || ! -r $2 ]]; then
    echo "usage: $0 OLD.png NEW.png [COLUMNS ROWS [MIN_DB]]" >&2
    exit 2
fi
command -v compare >/dev/null || {
    echo "$0: needs ImageMagick (apt-get install imagemagick)" >&2
    exit 2
}
old=$1 new=$2 columns=${3:-8} rows=${4:-8} floor=${5:-}
read -r width height < <(identify -format '%w %h\n' "$old")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
worst=inf worstAt=""
for ((r = 0; r < rows; ++r)); do
    line=""
    for ((c = 0; c < columns; ++c)); do
        x=$((c * width / columns)) y=$((r * height / rows))
        w=$(((c + 1) * width / columns - x)) h=$(((r + 1) * height / rows - y))
        convert "$old" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/a.png"
        convert "$new" -crop "${w}x${h}+${x}+${y}" +repage "$tmp/b.png"
        db=$(compare -metric PSNR "$tmp/a.png" "$tmp/b.png" null: 2>&1 || true)
        db=${db%% *}
        line+=$(printf ' %6s' "$db")
        if [[ $db != inf ]] && { [[ $worst == inf ]] || awk -v a="$db" -v b="$worst" 'BEGIN { exit !(a < b) }'; }; then
            worst=$db worstAt="column $c, row $r (${w}x${h}+${x}+${y})"
        fi
    done
    echo "$line"
done
whole=$(compare -metric PSNR "$old" "$new" null: 2>&1 || true)
echo "whole picture: ${whole%% *} dB; worst region: $worst dB${worstAt:+ at $worstAt}"
if [[ -n $floor && $worst != inf ]] && awk -v a="$worst" -v b="$floor" 'BEGIN { exit !(a < b) }'; then
    echo "below $floor dB" >&2
    exit 1
fi
