#!/usr/bin/env bash
# vtxctl end to end against the demo network's simulated units, inside the private test
# network: discover, show, set with the unit's restart, a refused community, a silent unit
# among three, site files, and the bad usage that must stop before any request goes out.
# Usage: scripts/netns-run.sh --addresses sim/demo-network.json -- check-vtxctl.sh BUILD_DIR
set -uo pipefail
script=check-vtxctl
build="$(cd "$1" && pwd)"
source "$(dirname "$0")/vtxctl-test-setup.sh"

# --- discover lists every unit of the network file, with its location, firmware and MAC ----
run discover --json
python3 - "$network" "$work/out" <<'PY' && pass "discover" || fail "discover: $out $err"
import json, sys
net = json.load(open(sys.argv[1]))
labels = {"AP": "(AP)", "WB": "(WB)", "ST-1": "(ST-1)", "ST-4": "(ST-4)"}
want = sorted((u["address"], labels[u["type"]], u["location"], u["firmware"], u["mac"])
              for u in net["units"])
got = sorted((u["address"], u["type"], u["location"], u["firmware"], u["mac"])
             for u in json.load(open(sys.argv[2])))
sys.exit(0 if want == got else 1)
PY
[ "$rc" = 0 ] || fail "discover: exit $rc"
run discover
[ "$rc" = 0 ] && [ "$(echo "$out" | wc -l)" = 7 ] && [ "$(echo "$out" | head -1 | awk -F'\t' '{print NF}')" = 5 ] ||
  fail "discover's lines: $out"

# --- show ---------------------------------------------------------------------------------
run show 10.77.1.1
{ [ "$rc" = 0 ] && grep -qx 'MIB_sysLocation = Main hall' <<< "$out" &&
  grep -qx 'vtxMacAddress = 00-20-A6-11-00-01' <<< "$out"; } && pass "show" ||
  fail "show: exit $rc: $out $err"

# --- set: the location changes, the unit restarts, a new show shows it ---------------------
mark=$(requests)
run set 10.77.1.7 'MIB_sysLocation=Roof mast' --community writers
[ "$rc" = 0 ] && grep -qx '10.77.1.7: written, restarting' <<< "$out" || fail "set: exit $rc: $out $err"
sets="$(tail -n +$((mark + 1)) "$work/requests.log" | grep ' 10.77.1.7 in .* set ')"
[ "$(grep -c . <<< "$sets")" = 2 ] && grep -q 'writers set 6 ok 1.3.6.1.2.1.1.6.0=s:Roof%20mast$' <<< "$sets" &&
  grep -q 'set 5 ok 1.3.6.1.4.1.4242.3.2.1.1.1.0=i:1$' <<< "$sets" || fail "set's requests: $sets"
shown=""
for _ in $(seq 20); do
  run show 10.77.1.7
  if [ "$rc" = 0 ]; then shown="$(grep '^MIB_sysLocation = ' <<< "$out")"; break; fi
  sleep 0.5
done
[ "$shown" = 'MIB_sysLocation = Roof mast' ] && pass "set and show again" || fail "after set: $shown $err"

# --- set with the read community is refused, and says what is needed -----------------------
run set 10.77.1.1 'MIB_sysLocation=Elsewhere'
{ [ "$rc" = 1 ] && grep -q '^vtxctl: 10.77.1.1: .*readOnly.*write community' <<< "$err"; } &&
  pass "set with viewer" || fail "set with viewer: exit $rc: $err"

# --- a silent unit among three --------------------------------------------------------------
sim fault 10.77.1.2 silent on
run show 10.77.1.1 10.77.1.2 10.77.1.3
{ [ "$rc" = 1 ] && [ "$(grep -c '^vtxctl: ' <<< "$err")" = 1 ] && grep -q '^vtxctl: 10.77.1.2: ' <<< "$err" &&
  grep -qx '\[10.77.1.1\]' <<< "$out" && grep -qx '\[10.77.1.3\]' <<< "$out" &&
  ! grep -qx '\[10.77.1.2\]' <<< "$out"; } && pass "show with a silent unit" ||
  fail "show with a silent unit: exit $rc: $err"
run set 10.77.1.1 10.77.1.2 10.77.1.5 'vtxWlanNetID=Depot' --community writers --no-reset --json
python3 - "$work/out" <<'PY' && [ "$rc" = 1 ] && grep -q '^vtxctl: 10.77.1.2: no answer' <<< "$err" &&
import json, sys
units = {u["address"]: u for u in json.load(open(sys.argv[1]))}
ok = units["10.77.1.1"]["ok"] and units["10.77.1.5"]["ok"] and not units["10.77.1.2"]["ok"]
sys.exit(0 if ok and units["10.77.1.1"]["result"] == "written, not reset" else 1)
PY
  pass "set with a silent unit" || fail "set with a silent unit: exit $rc: $out $err"
sim fault 10.77.1.2 silent off

# --- site files -----------------------------------------------------------------------------
printf '10.77.1.1 (AP)\r\nnot a unit\r\n10.77.1.3 (ST-1)\r\n' > "$work/depot.ste"
run show "$work/depot.ste"
{ [ "$rc" = 0 ] && [ "$(grep -c '^\[' <<< "$out")" = 2 ]; } && pass "site file" ||
  fail "site file: exit $rc: $err"

# --- bad usage: exit 2, one line on standard error, nothing sent ---------------------------
printf 'garbage\n' > "$work/empty.ste"
mark=$(requests)
while IFS='|' read -r name args; do
  eval "set -- $args"
  run "$@"
  if [ "$rc" = 2 ] && [ "$(grep -c . <<< "$err")" = 1 ] && grep -q '^vtxctl: ' <<< "$err"; then
    pass "bad usage: $name"
  else
    fail "bad usage: $name: exit $rc: $err"
  fi
done <<EOT
unknown command|frobnicate 10.77.1.1
unknown option|show 10.77.1.1 --colour
bad range, backwards|show 10.77.1.9-3
bad range, past 255|show 10.77.1.1-300
neither unit nor file|show 10.77.1.x
missing site file|show $work/missing.ste
no unit|show
bad parallel|show 10.77.1.1 --parallel 0
unknown parameter name|set 10.77.1.1 vtxNoSuchThing=1 --community writers
read-only parameter|set 10.77.1.1 vtxMacAddress=00-20-A6-11-00-01 --community writers
bad item|set 10.77.1.1 'vtxMaxRate=4 Mbps' --community writers
not a number|set 10.77.1.1 dot11RTSThreshold=abc --community writers
out of range|set 10.77.1.1 dot11RTSThreshold=1601 --community writers
bad address|set 10.77.1.1 ipAddr=10.77.1 --community writers
bad preferred AP|set 10.77.1.3 vtxPreferredAPMacAddress=00-20-A6 --community writers
read community equals write|set 10.77.1.1 readCommunity=abc writeCommunity=abc --community writers
set without a value|set 10.77.1.1 --community writers
EOT
[ "$(requests)" = "$mark" ] || fail "bad usage sent requests"

finish
