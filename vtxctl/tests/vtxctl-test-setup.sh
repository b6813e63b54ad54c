# What both vtxctl end-to-end scripts need, sourced after they set $script (their name, for
# messages) and $build: the demo network's simulated units under control, a scratch folder
# removed at the end, pass/fail counting, and run() for vtxctl.
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
network="$here/sim/demo-network.json"
vtxctl="$build/vtxctl/vtxctl"
[ "${VTX_NETNS:-}" = 1 ] || { echo "$script: run it through scripts/netns-run.sh" >&2; exit 2; }
export ASAN_OPTIONS=detect_leaks=0 VTX_TIME_SCALE=0.2

work="$(mktemp -d)"
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

mkfifo "$work/control"
"$build/sim/vtxsim" --network "$network" --log "$work/requests.log" --stdin-control \
  < "$work/control" > "$work/sim.out" 2>&1 &
sim_pid=$!
exec 4> "$work/control"
for _ in $(seq 100); do grep -q 'ready' "$work/sim.out" && break; sleep 0.1; done
grep -q 'ready' "$work/sim.out" || { echo "$script: vtxsim did not start" >&2; exit 1; }
sim() { echo "$*" >&4; }
requests() { wc -l < "$work/requests.log"; }

# Runs vtxctl; its status in $rc, its output in $out and $err.
run() {
  "$vtxctl" "$@" > "$work/out" 2> "$work/err"
  rc=$?
  out="$(cat "$work/out")"
  err="$(cat "$work/err")"
}

# The end: closes the simulator's control and says how it went.
finish() {
  exec 4>&-
  if ((failures)); then echo "$script: $failures failed" >&2; exit 1; fi
  echo "$script: all passed"
}
