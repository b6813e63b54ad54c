#!/usr/bin/env bash
# The demo as ./run starts it, on a virtual display: VtxMgr finds the demo network, reads an
# access point, polls its counters, opens a graph and receives the units' traps; the pictures
# of the window and of the graph are saved.
# Usage: tests/demo/check-demo.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
rm -f "$build/demo.png" "$build/demo-graph.png"
unset DISPLAY
# netns-run.sh cannot make a namespace without root: a skip, as for the other network tests.
if [ "$(id -u)" -ne 0 ]; then
  echo "check-demo: the private network needs root"; exit 77
fi
# The manager's data and settings folders (its trap history and its limits) in a folder of the
# test's own.
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
XDG_DATA_HOME="$data" XDG_CONFIG_HOME="$data/config" VTX_SCREENSHOT_SELECT=10.77.1.1 VTX_SCREENSHOT_PAGE=TabSheet7 VTX_SCREENSHOT_GRAPH=lbCounter1 \
  VTX_SCREENSHOT_WAIT_MS=12000 "$here/scripts/demo.sh" "$build"
fail() { echo "check-demo: $*" >&2; exit 1; }
[ -s "$build/demo.png" ] || fail "no picture of the window"
[ -s "$build/demo-graph.png" ] || fail "no picture of the graph"
log="$build/demo-requests.log"
grep -q ' 10.77.1.1 in .* get ' "$log" || fail "the access point was not read"
grep -q ' out 10.77.0.1:162 .* trap .* sent' "$log" || fail "no unit sent a trap"
grep -q ' 10.79.0.5 in .* get ' "$build/demo-remote-requests.log" ||
  fail "remote scanning did not reach the unit behind the router"
find "$data" -name "traps-*.log" -exec cat {} + 2>/dev/null | grep -q '10\.77\.1\.' ||
  fail "the manager's trap history holds no trap of a demo unit"
echo "check-demo: pictures saved, unit read, traps received, a unit behind the router probed"
