#!/usr/bin/env bash
# Subscriptions brought in and an item dragged, in the real window: the
# tree's menu imports an OPML file through the file chooser, the message says
# what came in, then a real drag with the mouse moves a channel into the
# starter's folder. The project file is checked after each step, through the
# companion. Every step waits for what the previous one brings up.
# Arguments: the built program folder, the screen grabber, an output folder.
set -euo pipefail
built=$1 grab=$2 out=$3
source "$(dirname "$0")/support/program-folder.sh"
cli="$work/prog/zorvik-pelrin-cli"
cp "$work/prog/Samples/welcome-feed.xml" "$work/alpha.xml"
cp "$work/prog/Samples/welcome-feed.xml" "$work/beta.xml"
cat >"$work/subscriptions.opml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<opml version="2.0"><head><title>From another reader</title></head><body>
  <outline type="rss" text="Alpha" xmlUrl="file://$work/alpha.xml"/>
  <outline type="rss" text="Beta" xmlUrl="file://$work/beta.xml"/>
</body></opml>
EOF
start_reader organise.log
wid=$(window_named '^Zorvik Pelrin( \([0-9,.]+\))?$') || { echo "the window did not show"; exit 1; }
focus "$wid" || { echo "the window does not take the keyboard"; exit 1; }

# The tree's menu on its empty part; "i" is the access key of the import.
before=$(shown_windows)
xdotool mousemove --window "$wid" 90 300 click 3
new_window "$before" >/dev/null || { echo "the project menu did not open"; exit 1; }
xdotool key i
chooser=$(window_named '^Import subscriptions$') || { echo "the file chooser did not open"; exit 1; }
focus "$chooser" || { echo "the file chooser does not take the keyboard"; exit 1; }
before=$(shown_windows)
xdotool type --delay 10 "$work/subscriptions.opml"
xdotool key Return

# Its feeds are files of this computer: the window asks first; Return says yes.
question=$(new_window "$before") || { echo "no question about the local files"; exit 1; }
"$grab" "$out/organise_local_files.png" || true
before=$(shown_windows)
focus "$question" || { echo "the question does not take the keyboard"; exit 1; }
xdotool key Return

imported() { "$cli" tree | grep -q "^rss	Beta	"; }
wait_until imported || {
  echo "the project file does not hold the import; the screen: $out/organise_not_imported.png"
  "$grab" "$out/organise_not_imported.png" || true
  "$cli" tree
  exit 1
}
report=$(new_window "$before") || { echo "no message about the import"; exit 1; }
"$grab" "$out/organise_import.png" || true
focus "$report" || { echo "the message does not take the keyboard"; exit 1; }
xdotool key Return
gone() { ! xdotool search --onlyvisible --pid "$pid" 2>/dev/null | grep -qx "$report"; }
wait_until gone || { echo "the message did not close"; exit 1; }

# The tree now reads: the three smart folders, Welcome (folder), Alpha, Beta;
# rows about 18 pixels apart from y = 79, below the menu bar, the toolbar and
# the header. Beta is dragged onto the folder's name, a few pixels at a time
# so that the drag starts and follows the pointer.
xdotool mousemove --window "$wid" 55 169 mousedown 1
for y in 166 162 158 154 149 144 139 136 134 133; do
  xdotool mousemove --sync --window "$wid" 62 "$y"
done
"$grab" "$out/organise_dragging.png" || true
xdotool mouseup 1

moved() { "$cli" tree | grep -q "^  rss	Beta	"; }
wait_until moved || { echo "the drop did not move Beta into the folder"; "$cli" tree; exit 1; }
"$grab" "$out/organise_dropped.png" || true
"$cli" tree
kill -0 "$pid"  # still running
echo "imported and moved; screenshots in $out"
