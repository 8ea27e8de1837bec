#!/usr/bin/env bash
# Records the sound of a windowed session (scripts/sound-session.scn, played at the pace
# of real time) through OpenAL Soft's wave output, and checks it with sox: the attack,
# the jump, a capture and swimming each stand out above the music, and the music comes
# in and goes out on pause without a click. Not a test: it needs real time and sox.
#
#   scripts/record-sound.sh [TIDEBITE_BINARY] [OUT.wav]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build/release/tidebite}
out=${2:-$root/build/sound-session.wav}
if ! command -v sox >/dev/null 2>&1; then
    echo "record-sound.sh: sox is missing; install it with: sudo apt-get install -y sox" >&2
    exit 3
fi
if [[ ! -x $bin ]]; then
    echo "record-sound.sh: no game at $bin; build it first (cmake --build --preset release)" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$(dirname "$out")"
rm -f "$out"
cat >"$work/alsoft.conf" <<CONF
[general]
drivers = wave
[wave]
file = $out
CONF
ALSOFT_CONF="$work/alsoft.conf" ALSOFT_DRIVERS=wave TIDEBITE_SCRIPT_SOUND=1 \
    "$root/scripts/with-display.sh" "$bin" --screen 640x360 --data-dir "$work/data" --fresh-data \
    "$root/scripts/sound-session.scn" >"$work/run.log" 2>&1 || {
    cat "$work/run.log" >&2
    echo "record-sound.sh: the session did not run" >&2
    exit 1
}
[[ -s $out ]] || { echo "record-sound.sh: OpenAL Soft wrote no $out" >&2; exit 1; }

# RMS amplitude and the largest sample-to-sample step of a stretch (START LENGTH, seconds).
stat() { sox "$out" -n trim "$1" "$2" remix - stat 2>&1 | awk -v k="$3" '$0 ~ k {print $NF}'; }
rms() { stat "$1" "$2" "RMS     amplitude"; }
delta() { stat "$1" "$2" "Maximum delta"; }

failures=0
# The loudest 0.2 s within a stretch (START LENGTH): a stroke of the swim sound, the
# crack of an attack.
loudest() {
    local best=0 t level
    for t in $(awk -v s="$1" -v l="$2" 'BEGIN { for (t = s; t + 0.2 <= s + l + 1e-9; t += 0.1) print t }'); do
        level=$(rms "$t" 0.2)
        best=$(awk -v a="$level" -v b="$best" 'BEGIN { print (a > b ? a : b) }')
    done
    echo "$best"
}
louder() { # NAME START LENGTH: its loudest 0.2 s are at least 1.5 times as loud as the music alone
    local level music
    level=$(loudest "$2" "$3")
    music=$(rms 3.0 1.0)
    if awk -v a="$level" -v m="$music" 'BEGIN { exit !(a >= 1.5 * m) }'; then
        echo "record-sound.sh: $1 stands out: RMS $level over the music's $music"
    else
        echo "record-sound.sh: $1 does not stand out: RMS $level, the music alone $music" >&2
        failures=$((failures + 1))
    fi
}
no_click() { # NAME START LENGTH: no step larger than twice the music's own
    local step music
    step=$(delta "$2" "$3")
    music=$(delta 3.0 1.0)
    if awk -v d="$step" -v m="$music" 'BEGIN { exit !(d <= 2 * m) }'; then
        echo "record-sound.sh: $1 without a click: largest step $step, the music's own $music"
    else
        echo "record-sound.sh: $1 clicks: a step of $step, the music's own $music" >&2
        failures=$((failures + 1))
    fi
}
louder "the attack" 4.2 0.6
louder "swimming" 6.3 1.5
louder "the jump" 9.2 0.6
louder "the capture" 11.0 1.0
no_click "the music coming in" 0.0 1.0
no_click "the pause" 13.8 0.6
no_click "the resume" 15.8 0.6
echo "record-sound.sh: the recording is $out ($(sox --i -D "$out") s)"
exit $((failures > 0))
