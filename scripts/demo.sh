#!/usr/bin/env bash
# The demo: the simulated units of sim/demo-network.json and VtxMgr, together in a private
# network namespace, so the manager's broadcasts reach the simulated units and nothing else.
#
# Usage: scripts/demo.sh BUILD_DIR [VtxMgr arguments...]
#   With a display ($DISPLAY), VtxMgr opens its window there; close it to end the demo.
#   Without one, VtxMgr runs on a virtual display (Xvfb) and a picture of its window after
#   discovery is saved to BUILD_DIR/demo.png.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/demo.sh BUILD_DIR [VtxMgr arguments...]}" && pwd)"
shift
network="$here/sim/demo-network.json"
vtxsim="$build/sim/vtxsim"
vtxmgr="$build/manager/app/VtxMgr"
for f in "$vtxsim" "$vtxmgr"; do
  [ -x "$f" ] || { echo "demo: $f is missing; build first (./run does)" >&2; exit 1; }
done

if [ "${VTX_NETNS:-}" != 1 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo --preserve-env=DISPLAY,XAUTHORITY,VTX_TIME_SCALE,VTX_SCREENSHOT_SELECT,VTX_SCREENSHOT_MODE,VTX_SCREENSHOT_PAGE,VTX_SCREENSHOT_GRAPH,VTX_SCREENSHOT_WAIT_MS)
  # Root inside the namespace still needs the caller's X authority to open a window.
  export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
  exec "${sudo_cmd[@]}" "$here/scripts/netns-run.sh" --addresses "$network" -- \
    "$here/scripts/demo.sh" "$build" "$@"
fi

# Inside the namespace from here on.
log="$build/demo-requests.log"
: > "$log"
out="$build/demo-sim.out"
addresses=$(grep -o '"address": *"[0-9.]*"' "$network" | grep -o '[0-9.]*[0-9]')
# Now and then a unit sends a trap (through the simulator's control input), so that the
# trap monitor has something to show: link down and up, a failed login, enterprise traps.
demo_traps() {
  local kinds=("2" "3" "4" "6 1" "6 3" "6 5") i=0
  sleep 8
  while true; do
    for address in $addresses; do
      echo "trap $address ${kinds[i % ${#kinds[@]}]}" || return 0
      i=$((i + 1))
      sleep 6
    done
  done
}
control="$(mktemp -u)"
mkfifo "$control"
demo_traps > "$control" &
traps_pid=$!
"$vtxsim" --network "$network" --log "$log" --stdin-control < "$control" > "$out" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" "$traps_pid" 2>/dev/null || true; rm -f "$control"' EXIT
# Wait until every simulated unit is bound.
for _ in $(seq 100); do
  grep -q '^vtxsim: ready' "$out" && break
  kill -0 "$sim_pid" 2>/dev/null || break
  sleep 0.1
done
if ! grep -q '^vtxsim: ready' "$out"; then
  echo "demo: the simulator did not come up:" >&2
  cat "$out" >&2
  exit 1
fi
units=$(echo $addresses | wc -w)
echo "demo: $units simulated units on 10.77.0.0/16; requests they receive go to $log"

cd "$build"
set +e
if [ -n "${DISPLAY:-}" ]; then
  echo "demo: starting VtxMgr; close its window to end the demo"
  "$vtxmgr" "$@"
  rc=$?
  normal=1 # closing the window ends VtxMgr with exit code 1
else
  echo "demo: no display; running VtxMgr on a virtual display"
  VTX_SCREENSHOT="$build/demo.png" xvfb-run -a -s "-screen 0 1280x860x24" "$vtxmgr" "$@"
  rc=$?
  normal=0 # the picture was saved
  [ -f "$build/demo.png" ] && echo "demo: picture of the window: $build/demo.png"
fi
set -e
if [ "$rc" -gt 128 ]; then
  echo "demo: VtxMgr was killed by signal $((rc - 128)) (exit status $rc)" >&2
  exit "$rc"
elif [ "$rc" -ne "$normal" ]; then
  echo "demo: VtxMgr ended with exit code $rc" >&2
  exit "$rc"
fi
echo "demo: VtxMgr ended normally (exit code $rc)"
