#!/usr/bin/env bash
# Builds the libFuzzer harnesses in build-fuzz/ (clang, ASan and UBSan) and
# runs one harness, or all in turn, for a number of seconds each:
#
#   fuzz/run.sh [harness|all] [seconds]     default: all 60
#   fuzz/run.sh minimise [harness|all]      working corpus -> fuzz/corpus/<harness>/
#
# A harness resumes from its working corpus, build-fuzz/corpus/<harness>/
# (below $ZP_FUZZ_WORK instead when that is set), and reads its seeds besides:
# fuzz/corpus/<harness>/, the test data, and ../shared/corpus/ when it is
# there. Inputs that crash, leak, exhaust memory or hang are kept in
# build-fuzz/crashes/<harness>/ and make the script fail; an input hangs when
# it takes more than $ZP_FUZZ_TIMEOUT seconds (25). $ZP_FUZZ_RUNS, when set,
# ends a run after that many executions if its time is not up before (for a
# total over several runs). Each run's log,
# with libFuzzer's final figures, is build-fuzz/logs/<harness>.log.
# Everything runs one process at a time, at the lowest priority
# ($ZP_FUZZ_NICE, 19): a long run then takes what the machine leaves, but a
# starved input may then pass the time limit (.ci/run uses 0).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build-fuzz
work=${ZP_FUZZ_WORK:-$build/corpus}
shared=$root/../shared/corpus
harnesses=(sanitizer url xml_document project_file language_file feed cache_file opml)
niceness=${ZP_FUZZ_NICE:-19}
# shellcheck source=scripts/generator.sh
source "$root/scripts/generator.sh"

usage() {
  echo "usage: $0 [${harnesses[*]// /|}|all] [seconds]" >&2
  echo "       $0 minimise [harness|all]" >&2
  exit 2
}

selected() {
  if [[ $1 == all ]]; then
    echo "${harnesses[@]}"
  elif [[ " ${harnesses[*]} " == *" $1 "* ]]; then
    echo "$1"
  else
    usage
  fi
}

build_harnesses() {
  local targets=()
  for h in "$@"; do targets+=("fuzz_$h"); done
  zp_generator "$build"
  nice -n "$niceness" cmake -S "$root" -B "$build" "${zp_generator_args[@]}" \
    -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZP_FUZZ=ON -DZP_BUILD_GUI=OFF -DZP_BUILD_TESTS=OFF \
    -DZP_BUILD_BENCH=OFF >/dev/null
  nice -n "$niceness" cmake --build "$build" -j2 --target "${targets[@]}"
}

# Seed files and folders of a harness (folders are read recursively).
seeds() {
  local data=$root/tests/data
  case $1 in
    sanitizer) echo "$data/sanitizer-blog-post.html" ;;
    url) ;;
    xml_document)
      echo "$data/feeds $data/projects $data/download-feed.xml $root/assets/starter"
      for d in "$shared"/feedvalidator-*; do [[ -d $d ]] && echo "$d"; done
      ;;
    project_file) echo "$data/projects $root/assets/starter/Velmora.xml.in" ;;
    language_file) echo "$data/lang-catalogue.lng $data/lang-rules.lng $root/assets/Data/English.lng" ;;
    feed | cache_file) echo "$(mode_prefixed_feeds)" ;;
    opml)
      echo "$data/opml"
      [[ -d $shared/feedvalidator-opml ]] && echo "$shared/feedvalidator-opml"
      ;;
  esac
}

# The feed harnesses read the first byte as the mode (even: strict, odd:
# lenient), so their seeds are the feeds twice, behind "0" and behind "1";
# made once, in build-fuzz/seeds/feeds/.
mode_prefixed_feeds() {
  local out=$build/seeds/feeds
  if [[ ! -d $out ]]; then
    mkdir -p "$out.tmp"
    local n=0 f
    while IFS= read -r -d '' f; do
      n=$((n + 1))
      { printf 0; cat "$f"; } >"$out.tmp/strict-$n"
      { printf 1; cat "$f"; } >"$out.tmp/lenient-$n"
    done < <(find "$root/tests/data/feeds" "$root/tests/data/download-feed.xml" \
      "$root/assets/starter" "$shared"/feedvalidator-rss "$shared"/feedvalidator-atom \
      -type f \( -name '*.xml' -o -name '*.rss' -o -name '*.atom' -o -name '*.rdf' \) \
      -print0 2>/dev/null)
    mv "$out.tmp" "$out"
  fi
  echo "$out"
}

# The dictionary of a harness: the cache file harness reads feeds as well.
dict() {
  case $1 in
    cache_file) echo "$root/fuzz/dict/feed.dict" ;;
    *) echo "$root/fuzz/dict/$1.dict" ;;
  esac
}

# libFuzzer reads corpus folders only: single seed files are copied into the
# working corpus the first time, folders are passed as they are.
corpus_args() {
  local h=$1 dir=$work/$1
  local args=("$dir")
  mkdir -p "$dir"
  [[ -d $root/fuzz/corpus/$h ]] && args+=("$root/fuzz/corpus/$h")
  for seed in $(seeds "$h"); do
    if [[ -d $seed ]]; then
      args+=("$seed")
    elif [[ -f $seed && ! -e $dir/seed-$(basename "$seed") ]]; then
      cp "$seed" "$dir/seed-$(basename "$seed")"
    fi
  done
  echo "${args[@]}"
}

max_len() {
  case $1 in
    url) echo 4096 ;;
    *) echo 65536 ;;
  esac
}

run() {
  local h=$1 seconds=$2
  mkdir -p "$build/crashes/$h" "$build/logs"
  local log=$build/logs/$h.log
  echo "== fuzz $h: ${seconds} s"
  local status=0
  # shellcheck disable=SC2046
  nice -n "$niceness" "$build/fuzz/fuzz_$h" $(corpus_args "$h") -dict="$(dict "$h")" \
    -max_total_time="$seconds" -runs="${ZP_FUZZ_RUNS:--1}" -max_len="$(max_len "$h")" \
    -timeout="${ZP_FUZZ_TIMEOUT:-25}" \
    -rss_limit_mb=3072 -malloc_limit_mb=2048 -artifact_prefix="$build/crashes/$h/" \
    -print_final_stats=1 >"$log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+.*DONE)' "$log" || true
  if ((status != 0)); then
    echo "!! fuzz $h failed (exit $status); the log: $log" >&2
    grep -E 'ERROR|\*\*\*|SUMMARY|Test unit written' "$log" | head -20 >&2 || true
    return 1
  fi
}

minimise() {
  local h=$1 kept=$root/fuzz/corpus/$1 fresh
  fresh=$(mktemp -d "$build/minimise-$h.XXXXXX")
  # The working corpus and the kept one only: the seeds are read from where
  # they are, never copied into the repository.
  local from=("$work/$h")
  [[ -d $kept ]] && from+=("$kept")
  nice -n "$niceness" "$build/fuzz/fuzz_$h" -merge=1 -max_len="$(max_len "$h")" \
    -timeout="${ZP_FUZZ_TIMEOUT:-25}" -rss_limit_mb=3072 \
    "$fresh" "${from[@]}" >"$build/logs/$h-minimise.log" 2>&1
  rm -rf "$kept"
  mv "$fresh" "$kept"
  echo "fuzz/corpus/$h: $(find "$kept" -type f | wc -l) files, $(du -sh "$kept" | cut -f1)"
}

if [[ ${1:-} == minimise ]]; then
  read -r -a chosen <<<"$(selected "${2:-all}")"
  build_harnesses "${chosen[@]}"
  mkdir -p "$build/logs"
  for h in "${chosen[@]}"; do minimise "$h"; done
  exit 0
fi

read -r -a chosen <<<"$(selected "${1:-all}")"
seconds=${2:-60}
[[ $seconds =~ ^[0-9]+$ ]] || usage
build_harnesses "${chosen[@]}"
failed=()
for h in "${chosen[@]}"; do run "$h" "$seconds" || failed+=("$h"); done
if ((${#failed[@]})); then
  echo "!! findings in: ${failed[*]}; inputs in $build/crashes/" >&2
  exit 1
fi
