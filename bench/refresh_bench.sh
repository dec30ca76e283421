#!/usr/bin/env bash
# A steady refresh of one large channel, whole process, against newsboat
# reloading the same feed into its own cache, in the same run. Also the bare
# parse of the feed file against xmllint --noout.
#
#   bench/refresh_bench.sh [ROUNDS] [NEWS...]        (default 5 10000 50000)
#
# Needs the companion and bench_data built (cmake -DZP_BUILD_BENCH=ON), GNU
# time (/usr/bin/time), xmllint and newsboat; newsboat is installed with
# apt-get when missing. It is only the yardstick: the reader never uses it.
# The feed is served from 127.0.0.1 without validators, so that every
# refresh fetches and reads the whole feed, as after a change on the server.
set -euo pipefail
rounds=${1:-5}
shift || true
sizes=${*:-10000 50000}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/newsboat_yardstick.sh
source "$root/bench/newsboat_yardstick.sh"
zp_yardstick_setup "$root" /usr/bin/time xmllint python3
work=$(mktemp -d)
server=""
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/feeds"
# Serves the folder's files, without Last-Modified or ETag.
python3 - "$work/feeds" >"$work/port" 2>/dev/null <<'PY' &
import http.server, os, sys
root = sys.argv[1]
class Plain(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        path = os.path.join(root, os.path.basename(self.path))
        try:
            body = open(path, "rb").read()
        except OSError:
            self.send_error(404); return
        self.send_response(200)
        self.send_header("Content-Type", "application/rss+xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args): pass
httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Plain)
print(httpd.server_address[1], flush=True)
httpd.serve_forever()
PY
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(head -n 1 "$work/port")

# "seconds kilobytes" of a command, from GNU time.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; return 1; }
  cat "$work/time"
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ratio() { echo "scale=2; $1 / $2" | bc; }

echo "newsboat: $(newsboat -v 2>/dev/null | head -n 1)"
for news in $sizes; do
  feed=$work/feeds/feed$news.xml
  # Above 25,000 news the items are shorter: a download may have 32 MB.
  if [ "$news" -gt 25000 ]; then "$data" feed "$feed" "$news" --short; else "$data" feed "$feed" "$news"; fi
  url=http://127.0.0.1:$port/feed$news.xml
  # The reader: a program folder of its own with the one channel.
  prog=$work/prog$news
  cp -r "$(dirname "$cli")" "$prog"
  rm -f "$prog/Data/window.json" "$prog/tempRSS.html" "$prog/RSS/"*
  cat >"$prog/Data/Velmora.xml" <<XML
<?xml version='1.0' encoding='iso-8859-1' ?>
<NewsProject>
<rss><title><![CDATA[Big]]></title><url><![CDATA[$url]]></url></rss>
</NewsProject>
XML
  "$prog/zorvik-pelrin-cli" refresh >"$work/first"  # the first fetch makes the cache file
  ls "$prog/RSS/"*.RSS >/dev/null 2>&1 || { echo "no cache file: $(cat "$work/first")" >&2; exit 1; }
  # newsboat: its own home, configuration and cache, the same feed.
  nb=$work/newsboat$news
  mkdir -p "$nb"
  echo "$url" >"$nb/urls"
  : >"$nb/config"
  nbrun() { HOME=$nb newsboat -u "$nb/urls" -C "$nb/config" -c "$nb/cache.db" -x reload; }
  nbrun >/dev/null 2>&1
  : >"$work/ours" && : >"$work/theirs" && : >"$work/parse" && : >"$work/xmllint"
  for r in $(seq 1 "$rounds"); do
    measure "$prog/zorvik-pelrin-cli" refresh >>"$work/ours"
    measure env HOME="$nb" newsboat -u "$nb/urls" -C "$nb/config" -c "$nb/cache.db" -x reload >>"$work/theirs"
    measure "$prog/zorvik-pelrin-cli" parse "$feed" >>"$work/parse"
    measure xmllint --noout "$feed" >>"$work/xmllint"
  done
  idle=$(measure "$prog/zorvik-pelrin-cli" tree | cut -d' ' -f2)
  cache=$(stat -c %s "$prog/RSS/"*.RSS)
  size=$(stat -c %s "$feed")
  for k in ours theirs parse xmllint; do
    eval "${k}_s=$(cut -d' ' -f1 "$work/$k" | median)"
    eval "${k}_kb=$(cut -d' ' -f2 "$work/$k" | median)"
  done
  above=$(((ours_kb - idle) * 1024))
  echo
  echo "$news news: feed $size bytes, cache file $cache bytes (medians of $rounds)"
  printf '  %-34s %8s s %10s KB\n' "refresh, zorvik-pelrin-cli" "$ours_s" "$ours_kb"
  printf '  %-34s %8s s %10s KB\n' "reload, newsboat" "$theirs_s" "$theirs_kb"
  printf '  %-34s %8s s %10s KB\n' "parse, zorvik-pelrin-cli" "$parse_s" "$parse_kb"
  printf '  %-34s %8s s %10s KB\n' "xmllint --noout" "$xmllint_s" "$xmllint_kb"
  printf '  %-34s %8s   %10s KB\n' "idle process (tree)" "" "$idle"
  echo "  refresh / newsboat: time $(ratio "$ours_s" "$theirs_s"), peak memory $(ratio "$ours_kb" "$theirs_kb") (goal <= 1)"
  echo "  refresh memory above the idle process / (cache file + feed): $(ratio "$above" $((cache + size))) (goal <= 3)"
  echo "  parse / xmllint: time $(ratio "$parse_s" "$xmllint_s") (goal <= 1.3), peak memory $(ratio "$parse_kb" "$xmllint_kb") (goal <= 1.5)"
done
