#!/usr/bin/env bash
# The real program, closed the ways a user closes it: VtxMgr starts against simulated units in
# the private network, on a virtual display, reads a unit, and is then closed one way. It must
# end by itself with exit code 1, killed by no signal and with no sanitizer report.
# Usage: tests/closing/check-closing.sh BUILD_DIR WAY
#   WAY: button | exit | window | wm (WM_DELETE_WINDOW from outside) | read (during a read) |
#        apply (while Apply waits for the unit) | reset (while the reset's wait window is up) |
#        multiple (while multiple configuration serves the units) | graph (a counter graph
#        open) | traps (the trap page in front while the units flood the manager with traps)
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:?usage: check-closing.sh BUILD_DIR WAY}" && pwd)"
way="${2:?usage: check-closing.sh BUILD_DIR WAY}"
network="$here/tests/closing/closing-network.json"

if [ "${VTX_NETNS:-}" != 1 ]; then
  [ "$(id -u)" -eq 0 ] || { echo "check-closing: the private network needs root"; exit 77; }
  exec "$here/scripts/netns-run.sh" --addresses "$network" -- "$0" "$@"
fi

fail() { echo "check-closing ($way): $*" >&2; exit 1; }
work="$(mktemp -d)"
xvfb_pid="" sim_pid="" mgr_pid="" flood_pid=""
cleanup() {
  for pid in $mgr_pid $flood_pid $sim_pid $xvfb_pid; do kill -9 "$pid" 2>/dev/null || true; done
  if [ -n "${VTX_KEEP_WORK:-}" ]; then echo "check-closing: kept $work" >&2; else rm -rf "$work"; fi
}
trap cleanup EXIT

# The simulator takes control commands (traps) on a pipe the test keeps open.
mkfifo "$work/control"
"$build/sim/vtxsim" --network "$network" --log "$work/requests.log" --stdin-control \
  < "$work/control" > "$work/sim.out" 2>&1 &
sim_pid=$!
exec 4> "$work/control"
for _ in $(seq 100); do
  grep -q '^vtxsim: ready' "$work/sim.out" && break
  sleep 0.1
done
grep -q '^vtxsim: ready' "$work/sim.out" || fail "the simulator did not come up: $(cat "$work/sim.out")"

# A display of our own; -displayfd tells which number it took.
Xvfb -displayfd 3 -screen 0 1280x860x24 -noreset -nolisten tcp 3> "$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM

unit=10.77.1.1 hook="$way" args=()
case "$way" in
  button|exit|window) ;;
  wm) hook=none ;;
  read) unit=10.77.1.2 ;;              # answers late: the close falls inside its read
  apply|reset|multiple) args=(writers) ;;
  graph) hook=button
    export VTX_SCREENSHOT_PAGE=TabSheet4 VTX_SCREENSHOT_GRAPH=lbCounter1 VTX_SCREENSHOT_WAIT_MS=7000 ;;
  traps) hook=button
    export VTX_SCREENSHOT_PAGE=TabSheet7
    # Once the unit has been read, both units send traps as fast as the pipe takes the
    # commands, until the end.
    export VTX_SCREENSHOT_WAIT_MS=8000
    ( sleep 5
      while :; do
        for _ in $(seq 200); do echo "trap 10.77.1.1 6 1"; echo "trap 10.77.1.2 2"; done
      done >&4 ) 2>/dev/null &
    flood_pid=$! ;;
  *) fail "unknown way" ;;
esac
[ "$way" = multiple ] && unit=""

# Exit codes of their own, so that a sanitizer's report is never taken for the program's 1.
export ASAN_OPTIONS="detect_leaks=0:exitcode=86"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=87"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
cd "$work"
VTX_SCREENSHOT="$work/window.png" VTX_SCREENSHOT_SELECT="$unit" VTX_SCREENSHOT_CLOSE="$hook" \
  "$build/manager/app/VtxMgr" "${args[@]}" > "$work/vtxmgr.out" 2> "$work/vtxmgr.err" &
mgr_pid=$!

if [ "$way" = wm ]; then
  for _ in $(seq 600); do
    [ -s "$work/window.png" ] && break
    kill -0 "$mgr_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -s "$work/window.png" ] || fail "VtxMgr did not read the unit"
  "$build/tests/closing/wmclose" "$mgr_pid" || fail "could not send WM_DELETE_WINDOW"
fi

# The program ends by itself; a minute is far more than any way takes.
for _ in $(seq 600); do
  kill -0 "$mgr_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$mgr_pid" 2>/dev/null; then
  cat "$work/vtxmgr.err" >&2
  # What was on the screen: a message box waiting for an answer, most likely.
  import -window root "$build/tests/closing/closing-$way-hang.png" 2>/dev/null || true
  fail "VtxMgr was still running a minute after the close (screen: tests/closing/closing-$way-hang.png)"
fi
set +e
wait "$mgr_pid"
rc=$?
set -e
mgr_pid=""

if grep -q -E 'Sanitizer|runtime error:' "$work/vtxmgr.err" || [ "$rc" -ne 1 ]; then
  cat "$work/vtxmgr.err" >&2
  if [ "$rc" -gt 128 ]; then
    fail "VtxMgr was killed by signal $((rc - 128))"
  fi
  fail "VtxMgr ended with exit code $rc and this on standard error"
fi

# The close came where it was meant to.
log="$work/requests.log"
case "$way" in
  read) grep -q "closing while the unit is being read" "$work/vtxmgr.err" ||
    fail "the read was over before the close" ;;
  apply|reset) grep -q " $unit in .* set .*1.3.6.1.2.1.1.6.0=s:Closing%20drill" "$log" ||
    fail "Apply sent no location" ;;
  multiple) grep -q " in .* set .*1.3.6.1.2.1.1.6.0=s:Closing%20drill" "$log" ||
    fail "multiple configuration sent no location" ;;
  traps) [ "$(grep -c ' out 10.77.0.1:162 .* trap .* sent' "$log")" -gt 1000 ] ||
    fail "the units sent fewer than 1000 traps" ;;
  *) [ -s "$work/window.png" ] || fail "no picture of the read unit" ;;
esac
if [ "$way" = reset ]; then
  grep -q " $unit in .* set .*=i:1" "$log" || fail "Apply sent no reset"
fi
echo "check-closing ($way): exit code 1, no signal, no sanitizer report"
