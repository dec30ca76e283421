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
wid=$(xdotool search --sync --onlyvisible --name '^Zorvik Pelrin$' | head -n 1)
focus "$wid" || { echo "the window does not take the keyboard"; exit 1; }

# Right button on the empty part of the tree: the project menu; New opens its
# submenu, whose first entry (RSS) opens the channel dialog.
before=$(shown_windows)
xdotool mousemove --window "$wid" 90 300 click 3
new_window "$before" >/dev/null || { echo "the project menu did not open"; exit 1; }
before=$(shown_windows)
xdotool key Down Right
new_window "$before" >/dev/null || { echo "the New submenu did not open"; exit 1; }
xdotool key Down Return
dialog=$(timeout 30 xdotool search --sync --onlyvisible --name '^RSS channel$' | head -n 1) ||
  { echo "the channel dialog did not open"; exit 1; }
focus "$dialog" || { echo "the channel dialog does not take the keyboard"; exit 1; }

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
