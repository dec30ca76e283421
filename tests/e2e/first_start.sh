#!/usr/bin/env bash
# First start of the real program in a fresh program folder: the starter
# project's news page is written and the window shows something.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
source "$(dirname "$0")/support/program-folder.sh"
start_reader first_start.log
# The starter channel is fetched in the background at the first start; the
# folder's page then shows its news.
welcome_shown() { grep -q "Zorvik Pelrin news" "$work/prog/tempRSS.html"; }
wait_until welcome_shown || { echo "the starter channel's news never showed"; exit 1; }
# The grabber succeeds once the window is drawn and the reading pane shows the
# news page: its banner's colour is on the screen.
drawn() { "$grab" "$out/first_start.png" '#993300' >/dev/null; }
wait_until drawn || { echo "the news page does not show"; "$grab" "$out/first_start.png"; exit 1; }
kill -0 "$pid"  # still running
echo "screenshot: $out/first_start.png"
