#!/usr/bin/env bash
# The --log file capped by TIDEBITE_LOG_MAX_BYTES: a run that logs 70 KB leaves FILE and
# FILE.1, neither past the cap, together the uncapped log's last lines byte for byte,
# and says so once on standard error.
#
#   log_cap.sh TIDEBITE SCRIPT WORKDIR
set -euo pipefail
game=$1 script=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
"$game" --headless --data-dir "$work/data-full" --log "$work/full.log" "$script" >/dev/null
TIDEBITE_LOG_MAX_BYTES=8192 "$game" --headless --data-dir "$work/data-capped" --log "$work/capped.log" \
    "$script" >/dev/null 2>"$work/err"
full=$(wc -c <"$work/full.log") newest=$(wc -c <"$work/capped.log") older=$(wc -c <"$work/capped.log.1")
echo "uncapped $full bytes; capped: $newest bytes in the file, $older in the older one"
((full > 4 * 8192 && newest <= 8192 && older <= 8192 && newest > 0 && older > 0))
cat "$work/capped.log.1" "$work/capped.log" >"$work/kept.log"
tail -c "$(wc -c <"$work/kept.log")" "$work/full.log" | cmp - "$work/kept.log"
said=$(grep -c "^warning: the log file $work/capped.log reached 8192 bytes" "$work/err" || true)
echo "said $said times"
((said == 1))
