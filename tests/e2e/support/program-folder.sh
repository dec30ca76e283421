# Sourced by the end-to-end scripts: a fresh program folder with the starter
# project in $work/prog, a private configuration folder, start_reader, which
# starts the reader and waits until its news page is written, and helpers that
# wait for a condition (polling, with a generous bound for a busy machine).
# Expects: $built (the built program folder), $out (the output folder).
work=$(mktemp -d)
trap 'kill "${pid:-}" "${server:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$out" "$work/config"
cp -r "$built" "$work/prog"
rm -f "$work/prog/Data/Velmora.xml" "$work/prog/Data/window.json" "$work/prog/tempRSS.html" \
  "$work/prog/zorvik-pelrin.lock" "$work/prog/RSS/"*
cmake -DSOURCE_DIR="$(dirname "${BASH_SOURCE[0]}")/../../.." -DPROGRAM_DIR="$work/prog" \
  -P "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/install-starter.cmake"

# Runs "$@" until it succeeds, for at most a minute; false when it never did.
wait_until() {
  for _ in $(seq 1 600); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

start_reader() {  # $1: the log file's name
  XDG_CONFIG_HOME="$work/config" "$work/prog/zorvik-pelrin" >"$out/$1" 2>&1 &
  pid=$!
  page_written() {
    kill -0 "$pid" || { echo "the program ended early"; cat "$out/$1"; exit 1; }
    [ -s "$work/prog/tempRSS.html" ]
  }
  wait_until page_written || { echo "no news page was written"; return 1; }
}

# The reader's windows on the screen (menus included), one id a line, sorted.
shown_windows() { xdotool search --onlyvisible --pid "$pid" 2>/dev/null | sort || true; }

# Waits until a window that is not in $1 (a shown_windows list) shows; prints it.
new_window() {
  local found=""
  appeared() {
    found=$(comm -13 <(printf '%s\n' "$1") <(shown_windows) | grep . | head -n 1) || true
    [ -n "$found" ]
  }
  wait_until appeared "$1" || return 1
  echo "$found"
}

# Waits until a window of the reader named as the pattern $1 shows; prints
# it. A window that closes while xdotool looks at it stops that look (an X
# error), so each look is tried again rather than trusted to --sync.
window_named() {
  local found=""
  named() {
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
    [ -n "$found" ]
  }
  wait_until named "$1" || return 1
  echo "$found"
}

# Gives a window the keyboard and waits until it has it.
focus() {
  has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
  xdotool windowfocus "$1" 2>/dev/null || true
  wait_until has_focus "$1"
}

# Serves the folder $1 from 127.0.0.1 with the folder server $serve until the
# script ends; sets $port.
serve_folder() {
  "$serve" "$1" >"$work/port" &
  server=$!
  has_port() { [ -s "$work/port" ]; }
  wait_until has_port || { echo "the folder server did not start"; return 1; }
  port=$(head -n 1 "$work/port")
}

# The channel dialog as a user opens it: the tree's pop-up menu on its empty
# part, New, RSS; sets $wid (the window) and $dialog, which has the keyboard.
open_channel_dialog() {
  wid=$(window_named '^Zorvik Pelrin( \([0-9,.]+\))?$') || { echo "the window did not show"; return 1; }
  focus "$wid" || { echo "the window does not take the keyboard"; return 1; }
  local before
  before=$(shown_windows)
  xdotool mousemove --window "$wid" 90 300 click 3
  new_window "$before" >/dev/null || { echo "the project menu did not open"; return 1; }
  before=$(shown_windows)
  xdotool key Down Right
  new_window "$before" >/dev/null || { echo "the New submenu did not open"; return 1; }
  xdotool key Down Return
  dialog=$(window_named '^RSS channel$') ||
    { echo "the channel dialog did not open"; return 1; }
  focus "$dialog" || { echo "the channel dialog does not take the keyboard"; return 1; }
}
