#!/usr/bin/env bash
# Start-up of the real window with many channels of many news: all in one
# folder that comes first in the tree (its page is the first shown), against
# the same channels at the top level (the first channel's page is shown), in
# the same run, on an X server of its own (Xvfb).
#
#   bench/startup_bench.sh [ROUNDS] [CHANNELS] [NEWS]      (default 3 200 500)
#
# Needs a build with the window and the benches:
#   cmake -S . -B build -DZP_BUILD_BENCH=ON && cmake --build build -j2
# Per start it measures, from the process's start: the first painted window
# (the screen has more than a few colours), the painted news page (the
# banner's colour covers part of the screen), and when the web engine's
# processes went idle (no CPU for a second), with the CPU they used until then.
# It prints the medians and the ratios folder / top level.
set -euo pipefail
if [ -z "${DISPLAY:-}" ] || [ -z "${ZP_BENCH_IN_XVFB:-}" ]; then
  ZP_BENCH_IN_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi
rounds=${1:-3} channels=${2:-200} news=${3:-500}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZP_BENCH_BUILD:-$root/build}
built=$build/zorvik-pelrin maker=$build/bench/bench_data grab=$build/tests/zp-grab-screen
for f in "$built/zorvik-pelrin" "$maker" "$grab"; do
  [ -x "$f" ] || { echo "missing $f: build with -DZP_BUILD_BENCH=ON first" >&2; exit 2; }
done
work=$(mktemp -d)
pid=""
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT

layout() {  # $1: folder|top|folder-no-page
  local dir=$work/$1
  cp -r "$built" "$dir"
  rm -f "$dir/Data/Velmora.xml" "$dir/Data/window.json" "$dir/tempRSS.html" "$dir/RSS/"*
  case $1 in
    folder-no-page) "$maker" folder "$dir" folder "$channels" "$news" --no-page ;;
    *) "$maker" folder "$dir" "$1" "$channels" "$news" ;;
  esac
  cp -a "$dir" "$dir.pristine"  # with their times: the side files describe the cache files
}

now() { date +%s.%N; }

# CPU seconds (user + system) of every process below $1, the reader itself left out.
engine_cpu() {
  python3 - "$1" <<'PY'
import os, sys
root = int(sys.argv[1]); parent = {}; cpu = {}
tick = os.sysconf("SC_CLK_TCK")
for p in os.listdir("/proc"):
    if not p.isdigit(): continue
    try:
        s = open(f"/proc/{p}/stat").read()
    except OSError:
        continue
    f = s[s.rindex(")") + 2:].split()
    parent[int(p)] = int(f[1]); cpu[int(p)] = (int(f[11]) + int(f[12])) / tick
def below(p):
    while p in parent:
        p = parent[p]
        if p == root: return True
    return False
print(f"{sum(c for p, c in cpu.items() if below(p)):.2f}")
PY
}

run_once() {  # $1: layout; prints "window page idle cpu" in seconds
  local dir=$work/$1 t0 window="" page="" idle="" last cpu quiet=0
  rm -rf "$dir" && cp -a "$dir.pristine" "$dir"
  t0=$(now)
  XDG_CONFIG_HOME="$work/config" "$dir/zorvik-pelrin" >"$work/$1.log" 2>&1 &
  pid=$!
  while [ -z "$page" ]; do
    kill -0 "$pid" || { echo "the reader ended" >&2; cat "$work/$1.log" >&2; exit 1; }
    if [ -z "$window" ] && "$grab" "$work/shot.png" >/dev/null 2>&1; then window=$(now); fi
    if [ -n "$window" ] && "$grab" "$work/$1.png" '#993300' >/dev/null 2>&1; then page=$(now); fi
    if (($(echo "$(now) - $t0 > 300" | bc))); then echo "no page after 300 s" >&2; exit 1; fi
  done
  # Idle: the web engine's CPU moved by less than 0.02 s in each of 4 samples 0.25 s apart.
  last=$(engine_cpu "$pid")
  while ((quiet < 4)); do
    sleep 0.25
    cpu=$(engine_cpu "$pid")
    if (($(echo "$cpu - $last < 0.02" | bc))); then
      [ "$quiet" -eq 0 ] && idle=$(now)
      quiet=$((quiet + 1))
    else
      quiet=0
    fi
    last=$cpu
  done
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
  echo "$(echo "$window - $t0" | bc) $(echo "$page - $t0" | bc) $(echo "$idle - $t0" | bc) $cpu"
}

median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }

mkdir -p "$work/config"
layouts="folder top"
[ -n "${ZP_BENCH_NO_PAGE:-}" ] && layouts="$layouts folder-no-page"
for l in $layouts; do layout "$l"; done
for r in $(seq 1 "$rounds"); do
  for l in $layouts; do
    result=$(run_once "$l")
    echo "round $r $l: window page idle engine-cpu = $result"
    echo "$result" >>"$work/$l.results"
  done
done
echo
printf '%-16s %10s %10s %10s %12s   (medians of %d starts, seconds from the start)\n' \
  layout window page engine-idle engine-cpu "$rounds"
for l in $layouts; do
  for col in 1 2 3 4; do
    eval "m_${l//-/_}_$col=$(cut -d' ' -f$col "$work/$l.results" | median)"
  done
  eval "printf '%-16s %10s %10s %10s %12s\n' $l \$m_${l//-/_}_1 \$m_${l//-/_}_2 \$m_${l//-/_}_3 \$m_${l//-/_}_4"
done
ratio() { echo "scale=2; $1 / $2" | bc; }
echo
echo "folder / top level: window $(ratio "$m_folder_1" "$m_top_1"), page $(ratio "$m_folder_2" "$m_top_2"), engine idle $(ratio "$m_folder_3" "$m_top_3"), engine CPU $(ratio "$m_folder_4" "$m_top_4")"
echo "goals: page <= 1.5, engine idle <= 5"
echo "news page sizes: folder $(stat -c %s "$work/folder/tempRSS.html") bytes, top level $(stat -c %s "$work/top/tempRSS.html") bytes"
cp "$work/folder.png" "${ZP_BENCH_SHOT:-/tmp/startup_bench_folder.png}" 2>/dev/null || true
