#!/usr/bin/env bash
# Adding a channel by the address of a site's page in the real window: the
# page, served from 127.0.0.1, announces two feeds and the dialog offers them;
# the one chosen is added without a name, takes its feed's title, and the
# site's icon comes to stand beside its cache file.
# Arguments: the built program folder, the screen grabber, an output folder,
# the folder server.
set -euo pipefail
built=$1 grab=$2 out=$3 serve=$4
source "$(dirname "$0")/support/program-folder.sh"
site="$work/site"
mkdir -p "$site"
cp "$(dirname "$0")/../data/site-icon-red-square.png" "$site/icon.png"
serve_folder "$site" || exit 1
base="http://127.0.0.1:$port"
for f in news:Site\ News comments:Site\ Comments; do
  echo "<?xml version='1.0'?><rss version='2.0'><channel><title>${f#*:}</title><link>$base/</link>
<item><title>First</title><link>$base/first.html</link></item></channel></rss>" >"$site/${f%%:*}.xml"
done
cat >"$site/index.html" <<HTML
<html><head><title>Site</title><link rel="icon" href="/icon.png">
<link rel="alternate" type="application/rss+xml" title="News" href="/news.xml">
<link rel="alternate" type="application/rss+xml" title="Comments" href="/comments.xml">
</head><body>A site</body></html>
HTML
project="$work/prog/Data/Velmora.xml"
start_reader add_by_site.log
open_channel_dialog || exit 1

# No name; the site's address; Enter looks at it and offers its two feeds.
xdotool key Tab
xdotool type --delay 20 "$base/"
xdotool key Return
# The list of feeds makes the dialog taller (267 pixels high without it).
offered() { xdotool getwindowgeometry "$dialog" | grep -q "Geometry: [0-9]*x[3-5][0-9][0-9]"; }
wait_until offered || { echo "the dialog offered no feeds"; exit 1; }
"$grab" "$out/add_by_site_choose.png" || true
xdotool key Down Return  # the second: Site Comments

saved() { grep -q "<url><!\[CDATA\[$base/comments.xml\]\]></url>" "$project"; }
wait_until saved || { echo "the project file does not hold the chosen feed"; cat "$project"; exit 1; }
titled() { grep -q "<title><!\[CDATA\[Site Comments\]\]></title>" "$project"; }
wait_until titled || { echo "the channel did not take its feed's title"; cat "$project"; exit 1; }
iconed() { ls "$work/prog/RSS/"*comments.xml.RSS.icon >/dev/null 2>&1; }
wait_until iconed || { echo "the site's icon was not kept"; ls "$work/prog/RSS"; exit 1; }
cmp -s "$site/icon.png" "$work/prog/RSS/"*comments.xml.RSS.icon || { echo "another icon"; exit 1; }
"$grab" "$out/add_by_site_tree.png" || true
echo "added by the site's address; screenshots in $out"
