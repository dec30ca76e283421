#!/usr/bin/env bash
# `zorvik-pelrin-cli refresh` of many channels over many slow servers, whole
# process: against the same command on one channel at a time, and against
# newsboat reloading the same feeds with 6 reload threads, in the same run.
#
#   bench/refresh_cli_bench.sh [CHANNELS] [SERVERS] [DELAY_MS] [NEWS] [ROUNDS]
#                                  (default 200 20 200 500 3)
#
# Needs the programs and bench_data built (cmake -DZP_BUILD_BENCH=ON), GNU
# time, python3 and newsboat; newsboat is installed with apt-get when missing.
# It is only the yardstick: the reader never uses it.
#
# Every channel has a feed of NEWS generated news of its own address; SERVERS
# servers on 127.0.0.1, one port each, hold every answer back DELAY_MS, as a
# distant server would, and send no validators, so that every refresh fetches,
# reads and merges every whole feed. A first, unmeasured pass of each reader
# makes its cache; the medians of ROUNDS measured passes follow. "One at a
# time" runs the command on data folders of one channel each, one after the
# other: the same work in series, plus one process start a channel.
set -euo pipefail
channels=${1:-200} servers=${2:-20} delay=${3:-200} news=${4:-500} rounds=${5:-3}
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/newsboat_yardstick.sh
source "$root/bench/newsboat_yardstick.sh"
zp_yardstick_setup "$root" /usr/bin/time python3 bc
work=$(mktemp -d)
server=""
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/feeds"
"$data" feed "$work/feeds/feed.xml" "$news"

# One process, a thread per request; /feedN.xml answers the one generated
# feed, its links made the channel's own so that no two channels share news.
python3 - "$work/feeds/feed.xml" "$servers" "$delay" >"$work/ports" 2>/dev/null <<'PY' &
import http.server, re, sys, threading, time
feed = open(sys.argv[1], "rb").read()
count, delay = int(sys.argv[2]), int(sys.argv[3]) / 1000
class Slow(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    def do_GET(self):
        match = re.fullmatch(r"/feed(\d+)\.xml", self.path)
        if not match:
            self.send_error(404); return
        time.sleep(delay)
        body = feed.replace(b"http://", b"http://c" + match.group(1).encode() + b".")
        self.send_response(200)
        self.send_header("Content-Type", "application/rss+xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args): pass
ports = []
for _ in range(count):
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Slow)
    ports.append(httpd.server_address[1])
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
print(" ".join(map(str, ports)), flush=True)
threading.Event().wait()
PY
server=$!
for _ in $(seq 100); do [ -s "$work/ports" ] && break; sleep 0.1; done
read -r -a ports <"$work/ports"
[ "${#ports[@]}" -eq "$servers" ] || { echo "the servers did not start" >&2; exit 1; }
url() { echo "http://127.0.0.1:${ports[$(($1 % servers))]}/feed$1.xml"; }

# A data folder holding a project of the given channels.
project() {
  local folder=$1
  shift
  mkdir -p "$folder/Data" "$folder/RSS"
  {
    printf "<?xml version='1.0' encoding='iso-8859-1' ?>\r\n<NewsProject>\r\n"
    for c in "$@"; do
      printf '<rss><title><![CDATA[Channel %s]]></title><url><![CDATA[%s]]></url></rss>\r\n' "$c" "$(url "$c")"
    done
    printf '</NewsProject>\r\n'
  } >"$folder/Data/Velmora.xml"
}
all=$(seq 1 "$channels")
project "$work/together" $all
for c in $all; do project "$work/alone/$c" "$c"; done
nb=$work/newsboat
mkdir -p "$nb"
for c in $all; do url "$c"; done >"$nb/urls"
echo "reload-threads 6" >"$nb/config"

together() { "$cli" --data "$work/together" refresh; }
alone() { for c in $all; do "$cli" --data "$work/alone/$c" refresh || return 1; done; }
newsboat_reload() { HOME=$nb newsboat -u "$nb/urls" -C "$nb/config" -c "$nb/cache.db" -x reload; }

# "seconds kilobytes" of a command, from GNU time.
measure() {
  /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" || {
    cat "$work/err" >&2
    return 1
  }
  cat "$work/time"
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ratio() { echo "scale=2; $1 / $2" | bc; }

export -f together alone newsboat_reload
export cli work all nb
for run in together alone newsboat_reload; do
  measure bash -c "$run" >/dev/null
  # The first refresh makes every cache file: each channel is news.
  if [ "$run" = together ]; then
    first_new=$(grep -c 'new$' "$work/out" || true)
    [ "$first_new" -eq "$channels" ] || { echo "first refresh: $first_new of $channels channels new" >&2; exit 1; }
  fi
done
: >"$work/together.t" && : >"$work/alone.t" && : >"$work/newsboat.t"
for _ in $(seq 1 "$rounds"); do
  measure bash -c together >>"$work/together.t"
  grep -q failed "$work/out" && { echo "a channel failed: $(grep failed "$work/out" | head -n 1)" >&2; exit 1; }
  measure bash -c alone >>"$work/alone.t"
  measure bash -c newsboat_reload >>"$work/newsboat.t"
done
for k in together alone newsboat; do
  eval "${k}_s=$(cut -d' ' -f1 "$work/$k.t" | median)"
  eval "${k}_kb=$(cut -d' ' -f2 "$work/$k.t" | median)"
done
echo "newsboat: $(newsboat -v 2>/dev/null | head -n 1)"
echo "$channels channels of $news news, $servers servers answering in $delay ms (medians of $rounds)"
printf '  %-40s %8s s %10s KB\n' "refresh, zorvik-pelrin-cli" "$together_s" "$together_kb"
printf '  %-40s %8s s\n' "refresh, one channel at a time" "$alone_s"
printf '  %-40s %8s s %10s KB\n' "reload, newsboat (6 reload threads)" "$newsboat_s" "$newsboat_kb"
echo "  one at a time / refresh: $(ratio "$alone_s" "$together_s") (goal >= 5)"
echo "  refresh / newsboat: $(ratio "$together_s" "$newsboat_s") (goal < 1)"
