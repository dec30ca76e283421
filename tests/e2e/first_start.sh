#!/usr/bin/env bash
# First start of the real program in a fresh program folder: the starter
# project's news page is written and the window shows something.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$out" "$work/config"
cp -r "$built" "$work/prog"
rm -f "$work/prog/Data/Velmora.xml" "$work/prog/tempRSS.html" "$work/prog/RSS/"*
cmake -DSOURCE_DIR="$(dirname "$0")/../.." -DPROGRAM_DIR="$work/prog" \
  -P "$(dirname "$0")/../../scripts/install-starter.cmake"

XDG_CONFIG_HOME="$work/config" "$work/prog/zorvik-pelrin" >"$out/first_start.log" 2>&1 &
pid=$!
for _ in $(seq 1 120); do
  [ -s "$work/prog/tempRSS.html" ] && break
  kill -0 "$pid" || { echo "the program ended early"; cat "$out/first_start.log"; exit 1; }
  sleep 0.5
done
[ -s "$work/prog/tempRSS.html" ] || { echo "no news page was written"; exit 1; }
grep -q "Zorvik Pelrin news" "$work/prog/tempRSS.html"
sleep 3  # let the page render
"$grab" "$out/first_start.png"
kill -0 "$pid"  # still running
echo "screenshot: $out/first_start.png"
