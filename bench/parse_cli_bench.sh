#!/usr/bin/env bash
# The bare parse of a large feed file, whole process: `zorvik-pelrin-cli parse
# FILE > /dev/null` against `xmllint --noout FILE` on the same bytes, in the
# same run, the two alternating (which goes first changes every round), so
# the load of a shared machine weighs on both alike. A ratio is the median of
# the rounds' own ratios.
#
#   bench/parse_cli_bench.sh [ROUNDS] [NEWS...]      (default 5 10000 100000)
#
# The feeds come from bench_data (FeedGenerator.h), RSS 2.0 and Atom 1.0,
# every news with a description of 1 to 3 KB of HTML, escaped, and in CDATA
# in every fourth. Needs the companion and bench_data built
# (cmake -DZP_BUILD_BENCH=ON; ZP_BENCH_BUILD names the build folder, build/
# by default), GNU time (/usr/bin/time) and xmllint. Prints the medians of
# wall time, processor time (user + system) and peak memory (maximum
# resident set) of each side and their ratios against the goals.
set -euo pipefail
rounds=${1:-5}
shift || true
sizes=${*:-10000 100000}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ZP_BENCH_BUILD:-$root/build}
cli=$build/zorvik-pelrin/zorvik-pelrin-cli
data=$build/bench/bench_data
for f in "$cli" "$data"; do
  [ -x "$f" ] || { echo "missing $f: build with -DZP_BUILD_BENCH=ON first" >&2; exit 2; }
done
for tool in /usr/bin/time xmllint bc; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
done
goal_time=1.3 goal_cpu=1.3 goal_memory=1.5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The companion in a program folder of its own, as installed.
prog=$work/prog
cp -r "$(dirname "$cli")" "$prog"
rm -f "$prog/Data/window.json" "$prog/tempRSS.html" "$prog/RSS/"*

# Appends "wall cpu kilobytes" of a command to a file, from GNU time.
measure() {
  local into=$1
  shift
  /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; return 1; }
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$work/time" >>"$into"
}
median() { sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
column_median() { cut -d' ' -f"$2" "$1" | median; }
# The median of the ratios of the rounds' pairs, in one column.
pair_ratio() {
  paste -d' ' "$work/ours" "$work/xmllint" |
    awk -v c="$1" '{printf "%.4f\n", ($(c + 3) > 0) ? $c / $(c + 3) : 0}' | median |
    xargs printf '%.2f'
}
verdict() { [ "$(echo "$1 <= $2" | bc)" -eq 1 ] && echo met || echo "NOT met"; }

echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
for news in $sizes; do
  for format in rss atom; do
    feed=$work/feed-$format-$news.xml
    flags=(--long)
    [ "$format" = atom ] && flags+=(--atom)
    "$data" feed "$feed" "$news" "${flags[@]}"
    : >"$work/ours" && : >"$work/xmllint"
    for r in $(seq 1 "$rounds"); do
      if [ $((r % 2)) -eq 1 ]; then
        measure "$work/ours" "$prog/zorvik-pelrin-cli" parse "$feed"
        measure "$work/xmllint" xmllint --noout "$feed"
      else
        measure "$work/xmllint" xmllint --noout "$feed"
        measure "$work/ours" "$prog/zorvik-pelrin-cli" parse "$feed"
      fi
    done
    size=$(stat -c %s "$feed")
    echo
    echo "$format, $news news: feed $size bytes (medians of $rounds; load $(cut -d' ' -f1 /proc/loadavg))"
    printf '  %-28s %8s %8s %10s\n' "" "wall s" "cpu s" "peak KB"
    for k in ours xmllint; do
      label=$([ "$k" = ours ] && echo "zorvik-pelrin-cli parse" || echo "xmllint --noout")
      printf '  %-28s %8s %8s %10s\n' "$label" "$(column_median "$work/$k" 1)" \
        "$(column_median "$work/$k" 2)" "$(column_median "$work/$k" 3)"
    done
    wall=$(pair_ratio 1) cpu=$(pair_ratio 2) memory=$(pair_ratio 3)
    echo "  ratio wall $wall (goal <= $goal_time: $(verdict "$wall" $goal_time)), cpu $cpu (goal <= $goal_cpu: $(verdict "$cpu" $goal_cpu)), peak memory $memory (goal <= $goal_memory: $(verdict "$memory" $goal_memory))"
    rm -f "$feed"
  done
done
