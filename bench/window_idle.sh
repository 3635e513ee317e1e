#!/bin/sh
# CPU the window uses at rest: the share of one core over 10 s, on the title
# or on a board after pressing play. Needs a display (Xvfb) and xdotool for
# the board. Run it with SDL_RENDER_DRIVER=software or =opengl.
#   bench/window_idle.sh build/release/numtrail title|board [seconds]
set -eu
bin=$1
view=${2:-title}
secs=${3:-10}
data=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$data"' EXIT
"$bin" --data "$data" --seed 1 >/dev/null 2>&1 &
pid=$!
sleep 3
if [ "$view" = board ]; then
  wid=$(xdotool search --sync --pid "$pid" | head -n 1)
  # The play button sits at 20 % of the height from the bottom, centred.
  geo=$(xdotool getwindowgeometry --shell "$wid")
  w=$(echo "$geo" | sed -n 's/^WIDTH=//p')
  h=$(echo "$geo" | sed -n 's/^HEIGHT=//p')
  xdotool mousemove --window "$wid" $((w / 2)) $((h * 8 / 10)) click 1
  sleep 4
fi
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
t0=$(ticks)
sleep "$secs"
t1=$(ticks)
hz=$(getconf CLK_TCK)
echo "$view ${SDL_RENDER_DRIVER:-default}: $(awk -v d=$((t1 - t0)) -v hz="$hz" -v s="$secs" 'BEGIN{printf "%.1f", 100 * d / hz / s}') % of a core"
