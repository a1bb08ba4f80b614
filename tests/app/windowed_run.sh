#!/usr/bin/env bash
# Starts galeway in a window on a virtual X server. escape, close: ends it the way a person would
# (Esc, or the window's close button) and fails unless it quit the normal way with its progress
# saved. picture: lets the bot race 400 frames in a window resized on the way, and checks the
# picture written at quit has the new size and shows the race the right way up.
# Usage: windowed_run.sh GALEWAY escape|close|picture DATA_DIR [galeway arguments...]
set -uo pipefail
galeway=$1 how=$2 data=$3
shift 3
here="$(cd "$(dirname "$0")" && pwd)"

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed, so no window can be driven (scripts/install-deps installs it)"
    exit 0
  fi
done

if [[ -z "${GALEWAY_INSIDE_XVFB:-}" ]]; then
  GALEWAY_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$galeway" "$how" "$data" "$@"
fi

rm -rf "$data"
if [[ "$how" == picture ]]; then
  mkdir -p "$data"
  "$galeway" --data-dir "$data" --autoplay --frames 400 --window 180x320 --screenshot "$data/window.png" "$@" &
  pid=$!
  window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Galeway$' | head -n 1)
  [[ -n "$window" ]] && xdotool windowsize "$window" 240 300
  wait "$pid" || { echo "FAIL: galeway exited with $?"; exit 1; }
  exec python3 "$here/check_window_picture.py" "$data/window.png" 240 300
fi
# Safety net: nothing else ends a run without --autoplay, so reaching it means the request was lost.
"$galeway" --data-dir "$data" --max-frames 3600 --window 180x320 "$@" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Galeway$' | head -n 1)
if [[ -z "$window" ]]; then
  echo "FAIL: no window named Galeway appeared"
  kill "$pid" 2>/dev/null
  exit 1
fi
# Let frames run first: the request must be seen by a running game, not by its start.
sleep 1
case "$how" in
  escape) xdotool windowfocus --sync "$window" key Escape ;;
  close) python3 "$here/send_close_request.py" "$window" ;;
  *) echo "FAIL: unknown way to end the run: $how"; kill "$pid"; exit 1 ;;
esac
wait "$pid"
code=$?
if [[ $code -ne 0 ]]; then
  echo "FAIL: galeway exited with $code"
  exit 1
fi
if [[ ! -s "$data/progress.sav" ]]; then
  echo "FAIL: no progress file in $data after the quit"
  exit 1
fi
echo "PASS: the window's $how quit the game with its progress saved"
