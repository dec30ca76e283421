# Sourced by the end-to-end scripts: a fresh program folder with the starter
# project in $work/prog, a private configuration folder, and start_reader,
# which starts the reader and waits until its news page is written.
# Expects: $built (the built program folder), $out (the output folder).
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$out" "$work/config"
cp -r "$built" "$work/prog"
rm -f "$work/prog/Data/Velmora.xml" "$work/prog/tempRSS.html" "$work/prog/RSS/"*
cmake -DSOURCE_DIR="$(dirname "${BASH_SOURCE[0]}")/../../.." -DPROGRAM_DIR="$work/prog" \
  -P "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/install-starter.cmake"

start_reader() {  # $1: the log file's name
  XDG_CONFIG_HOME="$work/config" "$work/prog/zorvik-pelrin" >"$out/$1" 2>&1 &
  pid=$!
  for _ in $(seq 1 120); do
    [ -s "$work/prog/tempRSS.html" ] && return 0
    kill -0 "$pid" || { echo "the program ended early"; cat "$out/$1"; return 1; }
    sleep 0.5
  done
  echo "no news page was written"
  return 1
}
