#!/usr/bin/env bash
# Adding a channel through the window as a user does: the tree's pop-up menu,
# the channel dialog filled from the keyboard; the project file then holds it.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
source "$(dirname "$0")/support/program-folder.sh"
feed="file://$work/prog/Samples/welcome-feed.xml"
start_reader add_channel.log
sleep 1
wid=$(xdotool search --sync --onlyvisible --name '^Zorvik Pelrin$' | head -n 1)
xdotool windowfocus --sync "$wid" || true

# Right button on the empty part of the tree: the project menu, then
# New > RSS from the keyboard, until the channel dialog shows (a busy machine
# may need more than one try).
dialog=""
for _ in 1 2 3; do
  xdotool mousemove --window "$wid" 90 300 click 3
  sleep 1
  xdotool key Down Right
  sleep 0.5
  xdotool key Down Return
  dialog=$(timeout 10 xdotool search --sync --onlyvisible --name '^RSS channel$' | head -n 1) && break
  xdotool key Escape Escape
done
[ -n "$dialog" ] || { echo "the channel dialog did not open"; exit 1; }
xdotool windowfocus --sync "$dialog" || true
sleep 0.5
# The channel dialog: name, address, Enter accepts.
xdotool type --delay 20 "Added from the window"
xdotool key Tab
xdotool type --delay 20 "$feed"
"$grab" "$out/add_channel_dialog.png" || true
xdotool key Return

for _ in $(seq 1 40); do
  grep -q "Added from the window" "$work/prog/Data/Velmora.xml" && break
  sleep 0.25
done
"$grab" "$out/add_channel.png" || true
grep -q "<title><!\[CDATA\[Added from the window\]\]></title>" "$work/prog/Data/Velmora.xml" ||
  { echo "the project file does not hold the new channel"; cat "$work/prog/Data/Velmora.xml"; exit 1; }
# A file below the program folder is stored relative to it: the starter's
# channel and the new one.
[ "$(grep -c "<url><!\[CDATA\[file:Samples/welcome-feed.xml\]\]></url>" "$work/prog/Data/Velmora.xml")" -eq 2 ]
echo "added; screenshots in $out"
