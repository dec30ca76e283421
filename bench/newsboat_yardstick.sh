# Sourced by the whole-process benches that race newsboat: finds the built
# programs ($cli, $data) and installs newsboat when missing (the yardstick
# only: the reader never uses it). Then checks for every tool named.
#   zp_yardstick_setup ROOT TOOL...
zp_yardstick_setup() {
  local root=$1 build f tool
  shift
  build=${ZP_BENCH_BUILD:-$root/build}
  cli=$build/zorvik-pelrin/zorvik-pelrin-cli data=$build/bench/bench_data
  for f in "$cli" "$data"; do
    [ -x "$f" ] || { echo "missing $f: build with -DZP_BUILD_BENCH=ON first" >&2; exit 2; }
  done
  if ! command -v newsboat >/dev/null; then
    if [ "$(id -u)" -eq 0 ]; then apt-get install -y newsboat >/dev/null; else sudo apt-get install -y newsboat >/dev/null; fi
  fi
  for tool in newsboat "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 2; }
  done
}
