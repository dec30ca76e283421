#!/usr/bin/env bash
# Refreshing every channel with Ctrl+F5 in the real window, against feeds
# served from 127.0.0.1: the counts follow and one pop-up names the channels
# that brought news.
# Arguments: the built program folder, the screen grabber, an output folder,
# the folder server.
set -euo pipefail
built=$1 grab=$2 out=$3 serve=$4
source "$(dirname "$0")/support/program-folder.sh"
feeds="$work/feeds"
mkdir -p "$feeds"
feed() {  # $1: file, $2: title, $3: number of news
  {
    echo "<?xml version='1.0'?><rss version='2.0'><channel><title>$2</title>"
    for i in $(seq 1 "$3"); do echo "<item><title>$2 $i</title><link>http://n/$2/$i</link></item>"; done
    echo "</channel></rss>"
  } >"$feeds/$1"
}
feed a.xml Alpha 0
feed b.xml Beta 0
serve_folder "$feeds" || exit 1
cat >"$work/prog/Data/Velmora.xml" <<XML
<?xml version='1.0' encoding='iso-8859-1' ?>
<NewsProject>
<folder><title><![CDATA[Served]]></title><items>
<rss><title><![CDATA[Alpha]]></title><url><![CDATA[http://127.0.0.1:$port/a.xml]]></url></rss>
<rss><title><![CDATA[Beta]]></title><url><![CDATA[http://127.0.0.1:$port/b.xml]]></url></rss>
</items></folder>
</NewsProject>
XML
count_of() {  # $1: channel file stem; prints the side file's count of new news
  local side
  side=$(ls "$work/prog/RSS/"*"$1".RSS.state 2>/dev/null | head -n 1) || true
  [ -n "$side" ] && sed -n 's/.*"newCount": *\(-\?[0-9]*\).*/\1/p' "$side"
}
start_reader refresh_all.log
fetched() { [ "$(count_of a.xml)" = 0 ] && [ "$(count_of b.xml)" = 0 ]; }
wait_until fetched || { echo "the channels were not fetched at start-up"; ls -l "$work/prog/RSS"; exit 1; }
wid=$(window_named '^Zorvik Pelrin( \([0-9,.]+\))?$') || { echo "the window did not show"; exit 1; }
focus "$wid" || { echo "the window does not take the keyboard"; exit 1; }

feed a.xml Alpha 3
feed b.xml Beta 2
xdotool key Right  # the folder opens: its channels' counts are on screen
before=$(shown_windows)
xdotool key ctrl+F5
counted() { [ "$(count_of a.xml)" = 3 ] && [ "$(count_of b.xml)" = 2 ]; }
wait_until counted || { echo "the refresh did not count the news"; exit 1; }
# One pop-up names the channels that brought news.
new_window "$before" >/dev/null || { echo "no pop-up announced the news"; exit 1; }
"$grab" "$out/refresh_all.png" >/dev/null
kill -0 "$pid"
echo "screenshot: $out/refresh_all.png"
