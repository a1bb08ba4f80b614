#!/usr/bin/env bash
# Plays galeway in a window on a virtual X server with a real pointer, as a person would: presses
# the screen to start the race, holds to run, drags right and then left, and checks through the
# player trace that the race started with the press and the racer's x followed the drag, then
# replays the run's recording headless and in a window and checks each races the same way, frame by
# frame. The
# window's picture at quit and, where ImageMagick is installed, the start view and the race mid-drag
# are kept as screenshots.
# Usage: windowed_drag.sh GALEWAY DATA_DIR [galeway arguments...]
set -uo pipefail
galeway=$1 data=$2
shift 2

for tool in xvfb-run xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed, so no window can be driven (scripts/install-deps installs it)"
    exit 0
  fi
done
if [[ -z "${GALEWAY_INSIDE_XVFB:-}" ]]; then
  GALEWAY_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$galeway" "$data" "$@"
fi

rm -rf "$data"
mkdir -p "$data"
trace="$data/trace.txt"
"$galeway" --data-dir "$data/run" --max-frames 20000 --window 270x480 --player-trace "$trace" \
  --screenshot "$data/race.png" --record "$data/run.replay" "$@" &
pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Galeway$' | head -n 1)
if [[ -z "$window" ]]; then
  echo "FAIL: no window named Galeway appeared"
  kill "$pid" 2>/dev/null
  exit 1
fi
fail() {
  echo "FAIL: $1"
  kill "$pid" 2>/dev/null
  tail -n 5 "$trace" 2>/dev/null
  exit 1
}
# A picture of the window as it is now, where ImageMagick can grab one (the quit picture is always taken).
snap() { command -v import >/dev/null && import -window "$window" "$data/$1.png"; }
# The last traced line's field N (1 frame, 2 started, 3 pressed, 4 x).
field() { tail -n 1 "$trace" 2>/dev/null | cut -d' ' -f"$1"; }

# Until the level is set up the trace is empty; then give the level manager its half second.
for _ in $(seq 1 300); do
  [[ -s "$trace" ]] && break
  sleep 0.1
done
[[ -s "$trace" ]] || fail "no level was set up within 30 s"
sleep 1.5
[[ "$(field 2)" == 0 ]] || fail "the race started before any press"
snap start

# Press in the lower middle of the window: the race starts and the racer runs.
xdotool mousemove --window "$window" 135 340 mousedown 1
sleep 1.5
[[ "$(field 2)" == 1 ]] || fail "the press did not start the race"
[[ "$(field 3)" == 1 ]] || fail "holding the press does not count as pressed"
start_x=$(field 4)
# Drag right, a few pixels at a time, as a finger slides.
for _ in $(seq 1 20); do
  xdotool mousemove_relative -- 3 0
  sleep 0.03
done
sleep 0.3
right_x=$(field 4)
snap steered
for _ in $(seq 1 30); do
  xdotool mousemove_relative -- -3 0
  sleep 0.03
done
sleep 0.3
left_x=$(field 4)
xdotool mouseup 1
sleep 0.3
[[ "$(field 3)" == 0 ]] || fail "the release still counts as pressed"
xdotool windowfocus --sync "$window" key Escape
wait "$pid"
code=$?
[[ $code -eq 0 ]] || { echo "FAIL: galeway exited with $code"; exit 1; }
[[ -s "$data/race.png" ]] || { echo "FAIL: no screenshot of the race"; exit 1; }
echo "x: $start_x at the press, $right_x after the drag right, $left_x after the drag left"
python3 - "$start_x" "$right_x" "$left_x" <<'PY' || exit 1
import sys
start, right, left = map(float, sys.argv[1:])
if right < start + 1.0:
    sys.exit("FAIL: dragging right did not steer right (%.2f -> %.2f)" % (start, right))
if left > right - 1.0:
    sys.exit("FAIL: dragging left did not steer left (%.2f -> %.2f)" % (right, left))
PY
# The recording of the mouse plays the same race again, headless.
"$galeway" --headless --data-dir "$data/replay" --replay "$data/run.replay" --player-trace "$data/replayed.txt" \
  "$@" >"$data/replay.log" 2>&1 || { echo "FAIL: the replay exited with $?"; tail -n 5 "$data/replay.log"; exit 1; }
cmp -s "$trace" "$data/replayed.txt" || { echo "FAIL: the replay raced differently from the window"; exit 1; }
# And in a window, where the mouse is left out.
"$galeway" --data-dir "$data/window_replay" --replay "$data/run.replay" --player-trace "$data/window_replayed.txt" \
  --max-frames 20000 "$@" >"$data/window_replay.log" 2>&1 || { echo "FAIL: the windowed replay exited with $?"; exit 1; }
cmp -s "$trace" "$data/window_replayed.txt" || { echo "FAIL: the windowed replay raced differently"; exit 1; }
echo "PASS: a real pointer started the race and steered the racer both ways, and its recording replays the same race headless and in a window; picture in $data/race.png"
