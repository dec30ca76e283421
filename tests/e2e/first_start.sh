#!/usr/bin/env bash
# First start of the real program in a fresh program folder: the starter
# project's news page is written and the window shows something.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
source "$(dirname "$0")/support/program-folder.sh"
start_reader first_start.log
grep -q "Zorvik Pelrin news" "$work/prog/tempRSS.html"
sleep 3  # let the page render
"$grab" "$out/first_start.png"
kill -0 "$pid"  # still running
echo "screenshot: $out/first_start.png"
