#!/usr/bin/env bash
# The demo: the simulated units of sim/demo-network.json and VtxMgr, together in a private
# network namespace, so the manager's broadcasts reach the simulated units and nothing else;
# behind a router in a second namespace, the units of sim/remote-network.json, which VtxMgr finds
# by scanning its seeds (the demo's own settings folder holds an RNAD.CFG that names them).
#
# Usage: scripts/demo.sh BUILD_DIR [VtxMgr arguments...]
#   With a display ($DISPLAY), VtxMgr opens its window there; close it to end the demo.
#   Without one, VtxMgr runs on a virtual display (Xvfb) and a picture of its window after
#   discovery is saved to BUILD_DIR/demo.png.
#   VTX_DEMO_VTXMGR=<program> runs another VtxMgr (an installed one) against the demo units;
#   VTX_DEMO_OUT=<folder> takes the picture and the logs instead of BUILD_DIR (and is VtxMgr's
#   working folder).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:?usage: scripts/demo.sh BUILD_DIR [VtxMgr arguments...]}" && pwd)"
shift
network="$here/sim/demo-network.json"
remote_network="$here/sim/remote-network.json"
vtxsim="$build/sim/vtxsim"
vtxmgr="${VTX_DEMO_VTXMGR:-$build/manager/app/VtxMgr}"
out_dir="$(cd "${VTX_DEMO_OUT:-$build}" && pwd)"
for f in "$vtxsim" "$vtxmgr"; do
  [ -x "$f" ] || { echo "demo: $f is missing; build first (./run does)" >&2; exit 1; }
done

if [ "${VTX_NETNS:-}" != 1 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo --preserve-env=DISPLAY,XAUTHORITY,VTX_TIME_SCALE,VTX_SCREENSHOT_SELECT,VTX_SCREENSHOT_MODE,VTX_SCREENSHOT_PAGE,VTX_SCREENSHOT_GRAPH,VTX_SCREENSHOT_WAIT_MS,VTX_DEMO_VTXMGR,VTX_DEMO_OUT)
  # Root inside the namespace still needs the caller's X authority to open a window.
  export XAUTHORITY="${XAUTHORITY:-$HOME/.Xauthority}"
  exec "${sudo_cmd[@]}" "$here/scripts/netns-run.sh" --addresses "$network" --remote -- \
    "$here/scripts/demo.sh" "$build" "$@"
fi

# Inside the namespace from here on.
log="$out_dir/demo-requests.log"
: > "$log"
out="$out_dir/demo-sim.out"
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
# The units behind the router, served in the remote namespace.
remote_out="$out_dir/demo-remote-sim.out"
ip netns exec "$VTX_REMOTE_NETNS" "$vtxsim" --network "$remote_network" \
  --log "$out_dir/demo-remote-requests.log" > "$remote_out" 2>&1 &
remote_pid=$!
trap 'kill "$sim_pid" "$traps_pid" "$remote_pid" 2>/dev/null || true; rm -f "$control"' EXIT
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
echo "demo: 4 more behind a router on 10.78.1.0/24 and 10.79.0.0/16, found by remote scanning"

# The demo's own settings folder (unless the caller gives one): remote scanning of the two
# subnets behind the router, a probe a second, keep-alive checking a unit every 2 s. The user's
# own settings stay as they are.
export XDG_CONFIG_HOME="${XDG_CONFIG_HOME:-$out_dir/demo-config}"
mkdir -p "$XDG_CONFIG_HOME/VtxMgr"
if [ ! -f "$XDG_CONFIG_HOME/VtxMgr/RNAD.CFG" ]; then
  printf '%s\r\n' "[RNAD]" "seed1=10.78.1.0" "mask1=255.255.255.0" "seed2=10.79.0.0" \
    "mask2=255.255.0.0" "seed3=" "mask3=" "seed4=" "mask4=" "seed5=" "mask5=" \
    "WaitTimeout=1500" "QueryInterval=1" "QueryInterval_s=1" "Broadcast=1" "Enable=1" \
    "KeepEnable=1" "KeepInterval_h=2" "KeepInterval_s=1" "KeepTimeout=1500" \
    > "$XDG_CONFIG_HOME/VtxMgr/RNAD.CFG"
fi

cd "$out_dir"
set +e
if [ -n "${DISPLAY:-}" ]; then
  echo "demo: starting VtxMgr; close its window to end the demo"
  "$vtxmgr" "$@"
  rc=$?
  normal=1 # closing the window ends VtxMgr with exit code 1
else
  echo "demo: no display; running VtxMgr on a virtual display"
  VTX_SCREENSHOT="$out_dir/demo.png" xvfb-run -a -s "-screen 0 1280x860x24" "$vtxmgr" "$@"
  rc=$?
  normal=0 # the picture was saved
  [ -f "$out_dir/demo.png" ] && echo "demo: picture of the window: $out_dir/demo.png"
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
