#!/usr/bin/env bash
# A one-level benchmark run as a user starts it: the level and summary lines keep their format, the
# run starts at the level asked for, the saved game's directory is never touched, and a second
# process races the same level the same way.
set -euo pipefail
game=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
rmdir "$data"

out=$(TARVEX_DATA_DIR="$data" "$game" --benchmark --level 5 --levels 1 2>/dev/null | grep -v '^\[')
echo "$out"
level='^level 5 result=(won|lost) seconds=[0-9]+\.[0-9]{2} coins=[0-9]+ bots_finished=[0-9]+/[0-9]+ bots_progress=[01]\.[0-9]{3} checksum=[0-9a-f]{32}$'
summary='^benchmark levels=1 won=[01] speed=[0-9]+\.[0-9]x frame_us_p50=[0-9]+\.[0-9] frame_us_p99=[0-9]+\.[0-9] peak_rss_mb=[0-9]+\.[0-9]$'
[ "$(echo "$out" | wc -l)" -eq 2 ] || { echo "expected two lines" >&2; exit 1; }
echo "$out" | sed -n 1p | grep -Eq "$level" || { echo "level line format" >&2; exit 1; }
echo "$out" | sed -n 2p | grep -Eq "$summary" || { echo "summary line format" >&2; exit 1; }
[ ! -e "$data" ] || { echo "the benchmark touched $data" >&2; exit 1; }
again=$(TARVEX_DATA_DIR="$data" "$game" --benchmark --level 5 --levels 1 2>/dev/null | grep '^level ')
[ "$again" = "$(echo "$out" | sed -n 1p)" ] || { echo "a second process raced differently: $again" >&2; exit 1; }
