#!/usr/bin/env bash
# Adding a channel through the window as a user does: the tree's pop-up menu,
# the channel dialog filled from the keyboard; the project file then holds it.
# Every step waits for what the previous one brings up.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
source "$(dirname "$0")/support/program-folder.sh"
feed="file://$work/prog/Samples/welcome-feed.xml"
project="$work/prog/Data/Velmora.xml"
start_reader add_channel.log
open_channel_dialog || exit 1

# The channel dialog: name, address, Enter accepts.
xdotool type --delay 20 "Added from the window"
xdotool key Tab
xdotool type --delay 20 "$feed"
"$grab" "$out/add_channel_dialog.png" || true
xdotool key Return

saved() { grep -q "<title><!\[CDATA\[Added from the window\]\]></title>" "$project"; }
wait_until saved || { echo "the project file does not hold the new channel"; cat "$project"; exit 1; }
"$grab" "$out/add_channel.png" || true
# A file below the program folder is stored relative to it: the starter's
# channel and the new one.
[ "$(grep -c "<url><!\[CDATA\[file:Samples/welcome-feed.xml\]\]></url>" "$project")" -eq 2 ]
echo "added; screenshots in $out"
