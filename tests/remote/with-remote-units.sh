#!/usr/bin/env bash
# Runs a test with the simulated units of a network file served behind the router of the test
# network (run it through scripts/netns-run.sh --remote). The simulator takes control commands
# on a local socket whose path the test finds in VTX_SIM_CONTROL; the test itself starts no
# process (a fork from a test under ThreadSanitizer is not safe).
# Usage: tests/remote/with-remote-units.sh VTXSIM NETWORK_FILE -- TEST [args...]
set -euo pipefail
vtxsim="$1"
network="$2"
shift 3
[ -n "${VTX_REMOTE_NETNS:-}" ] || { echo "with-remote-units: run through netns-run.sh --remote"; exit 77; }
work="$(mktemp -d)"
control="$work/control"
ip netns exec "$VTX_REMOTE_NETNS" "$vtxsim" --network "$network" --control "$control" \
  > "$work/sim.out" 2>&1 &
sim=$!
trap 'kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  grep -q '^vtxsim: ready' "$work/sim.out" && [ -S "$control" ] && break
  kill -0 "$sim" 2>/dev/null || break
  sleep 0.1
done
grep -q '^vtxsim: ready' "$work/sim.out" || { cat "$work/sim.out" >&2; exit 1; }
status=0
VTX_SIM_CONTROL="$control" "$@" || status=$?
exit "$status"
