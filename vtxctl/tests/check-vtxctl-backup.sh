#!/usr/bin/env bash
# vtxctl backup, diff and restore end to end against the demo network's simulated units,
# inside the private test network: a backup, a change made behind its back with net-snmp, the
# difference found and restored; an access point's backup restored to a station; a dry run
# that sends nothing; bad files; a silent unit and units answering wrongly.
# Usage: scripts/netns-run.sh --addresses sim/demo-network.json -- check-vtxctl-backup.sh BUILD_DIR
set -uo pipefail
script=check-vtxctl-backup
build="$(cd "$1" && pwd)"
command -v snmpset > /dev/null || { echo "check-vtxctl-backup: net-snmp's snmpset is missing" >&2; exit 77; }
source "$(dirname "$0")/vtxctl-test-setup.sh"
# The sets the log holds after line $1.
sets_since() { tail -n +$(($1 + 1)) "$work/requests.log" | grep ' in .* set ' || true; }
# Shows the unit until it answers again after its restart; its location in $shown.
show_location() {
  shown=""
  for _ in $(seq 20); do
    run show "$1"
    if [ "$rc" = 0 ]; then shown="$(grep '^MIB_sysLocation = ' <<< "$out")"; return; fi
    sleep 0.5
  done
}

mkdir "$work/backups"
b="$work/backups"

# --- backup, a change behind its back, diff shows exactly it, restore brings it back --------
run backup 10.77.1.1 10.77.1.5 --dir "$b" --community writers
{ [ "$rc" = 0 ] && [ -f "$b/10.77.1.1.vtxbak" ] && [ -f "$b/10.77.1.5.vtxbak" ] &&
  grep -q '"MIB_sysLocation".*"Main hall"' "$b/10.77.1.1.vtxbak"; } && pass "backup" ||
  fail "backup: exit $rc: $out $err"
run diff "$b/10.77.1.1.vtxbak" 10.77.1.1 --community writers
[ "$rc" = 0 ] && [ -z "$out" ] && pass "diff before any change" || fail "diff unchanged: exit $rc: $out $err"

snmpset -v1 -c writers -On -m "" 10.77.1.1 1.3.6.1.2.1.1.6.0 s "Cellar" > /dev/null ||
  fail "snmpset of the location"
run diff "$b/10.77.1.1.vtxbak" 10.77.1.1 --community writers
[ "$rc" = 1 ] && [ "$out" = 'MIB_sysLocation: "Main hall" -> "Cellar"' ] && pass "diff file unit" ||
  fail "diff file unit: exit $rc: $out $err"

mark=$(requests)
run restore "$b/10.77.1.1.vtxbak" 10.77.1.1 --community writers
{ [ "$rc" = 0 ] && grep -qx '10.77.1.1: restored, restarting' <<< "$out" &&
  grep -qx '10.77.1.1: sent MIB_sysLocation = "Main hall"' <<< "$out"; } || fail "restore: exit $rc: $out $err"
sets="$(sets_since "$mark")"
{ grep -q ' 10.77.1.1 in .* writers set 6 ok .*1.3.6.1.2.1.1.6.0=s:Main%20hall' <<< "$sets" &&
  grep -q ' 10.77.1.1 in .* set 5 ok 1.3.6.1.4.1.4242.3.2.1.1.1.0=i:1$' <<< "$sets"; } ||
  fail "restore's requests: $sets"
show_location 10.77.1.1
[ "$shown" = 'MIB_sysLocation = Main hall' ] && pass "restore and show again" || fail "after restore: $shown $err"
run diff "$b/10.77.1.1.vtxbak" 10.77.1.1 --community writers
[ "$rc" = 0 ] && [ -z "$out" ] && pass "diff after restore" || fail "diff after restore: exit $rc: $out $err"

# Two files: exactly the parameters that differ; the same file against itself, none.
run diff "$b/10.77.1.1.vtxbak" "$b/10.77.1.5.vtxbak" --json
python3 - "$b/10.77.1.1.vtxbak" "$b/10.77.1.5.vtxbak" "$work/out" <<'PY' && [ "$rc" = 1 ] &&
import json, sys
def values(path):
    return {p["name"]: (p["type"], p.get("text", p.get("hex", p.get("value"))))
            for p in json.load(open(path))["parameters"]}
a, b = values(sys.argv[1]), values(sys.argv[2])
want = sorted(n for n in a.keys() | b.keys() if a.get(n) != b.get(n))
got = sorted(d["name"] for d in json.load(open(sys.argv[3])))
sys.exit(0 if want and want == got else 1)
PY
  pass "diff two files" || fail "diff two files: exit $rc: $out $err"
run diff "$b/10.77.1.5.vtxbak" "$b/10.77.1.5.vtxbak"
[ "$rc" = 0 ] && [ -z "$out" ] || fail "diff of a file with itself: exit $rc: $out"

# --- an access point's backup to a station: what it lacks is reported, not sent ------------
mark=$(requests)
run restore "$b/10.77.1.1.vtxbak" 10.77.1.7 --community writers --dry-run
{ [ "$rc" = 0 ] && grep -qx '10.77.1.7: dry run, nothing sent' <<< "$out" &&
  grep -q '^10.77.1.7: would send MIB_sysLocation = "Main hall"' <<< "$out" &&
  grep -q '^10.77.1.7: ipAddr not restored: ' <<< "$out" &&
  grep -q '^10.77.1.7: .* not restored: written to access points only' <<< "$out"; } &&
  pass "dry run to a station" || fail "dry run to a station: exit $rc: $out $err"
[ -z "$(sets_since "$mark")" ] && pass "dry run sends no set" || fail "dry run sent: $(sets_since "$mark")"
left="$(grep -c '^10.77.1.7: .* not restored: ' <<< "$out")"
would="$(grep -c '^10.77.1.7: would send ' <<< "$out")"
run restore "$b/10.77.1.1.vtxbak" 10.77.1.7 --community writers --dry-run --json
python3 - "$work/out" "$left" "$would" <<'PY' && [ "$rc" = 0 ] || fail "dry run --json: exit $rc: $out $err"
import json, sys
[u] = json.load(open(sys.argv[1]))
ok = u["ok"] and u["result"] == "dry run, nothing sent" and len(u["sent"]) == int(sys.argv[3]) and \
     sum(" not restored: " in line for line in u["report"]) == int(sys.argv[2])
sys.exit(0 if ok else 1)
PY

# Sent for real: the unit takes every value of the set (a value it lacks would be refused
# with noSuchName, SNMPv1 sets being all or nothing), and exactly the planned ones go out.
mark=$(requests)
run restore "$b/10.77.1.1.vtxbak" 10.77.1.7 --community writers --no-reset
sets="$(sets_since "$mark")"
bound="$(grep ' set 6 ' <<< "$sets" | awk '{n += NF - 8} END {print n + 0}')"
{ [ "$rc" = 0 ] && grep -qx '10.77.1.7: restored, not reset' <<< "$out" && [ "$left" -gt 0 ] &&
  [ "$bound" = "$would" ] && ! grep -q ' err:' <<< "$sets" && ! grep -q ' set 5 ' <<< "$sets" &&
  ! grep -q 'no such parameter' <<< "$out"; } && pass "restore to a station" ||
  fail "restore to a station: exit $rc: left $left, planned $would, sent $bound: $out $err $sets"

# --- the read community is refused, and says what is needed --------------------------------
run restore "$b/10.77.1.1.vtxbak" 10.77.1.1
{ [ "$rc" = 1 ] && grep -q '^vtxctl: 10.77.1.1: .*write community' <<< "$err"; } &&
  pass "restore with viewer" || fail "restore with viewer: exit $rc: $err"

# A unit that gives the write community User access only takes nothing: said once, not sent.
mark=$(requests)
run restore "$b/10.77.1.1.vtxbak" 10.77.1.4 --community writers
{ [ "$rc" = 1 ] && [ "$(grep -c . <<< "$err")" = 1 ] &&
  grep -q '^vtxctl: 10.77.1.4: nothing of the backup .*User access only' <<< "$err" &&
  [ -z "$(sets_since "$mark")" ]; } && pass "restore to a User-level unit" ||
  fail "restore to a User-level unit: exit $rc: $err"

# --- another unit's file is not overwritten -------------------------------------------------
cp "$b/10.77.1.5.vtxbak" "$b/10.77.1.3.vtxbak"
run backup 10.77.1.3 --dir "$b"
{ [ "$rc" = 1 ] && grep -q '^vtxctl: 10.77.1.3: ' <<< "$err" &&
  cmp -s "$b/10.77.1.5.vtxbak" "$b/10.77.1.3.vtxbak"; } && pass "another unit's file kept" ||
  fail "another unit's file: exit $rc: $err"
rm "$b/10.77.1.3.vtxbak"

# --- bad files: a clear message, exit 2, nothing sent ---------------------------------------
good="$b/10.77.1.5.vtxbak"
printf '{ "format": "VtxMgr unit backup", "version": 1,\r\n  "address": ' > "$work/malformed.vtxbak"
printf '}}}\r\n' >> "$work/malformed.vtxbak"
head -c $(($(wc -c < "$good") / 2)) "$good" > "$work/truncated.vtxbak"
head -c 600 /dev/urandom > "$work/binary.vtxbak"
sed 's/"version": 1/"version": 9/' "$good" > "$work/newer.vtxbak"
: > "$work/empty.vtxbak"
sed 's/"name": "MIB_sysLocation"/"name": "vtxNoSuchParameter"/' "$good" > "$work/unknown.vtxbak"
mark=$(requests)
while IFS='|' read -r name file; do
  for cmd in "restore $file 10.77.1.5 --community writers" "diff $file 10.77.1.5" "diff $good $file"; do
    eval "set -- $cmd"
    run "$@"
    if [ "$rc" = 2 ] && [ "$(grep -c . <<< "$err")" = 1 ] && grep -q "^vtxctl: .*$(basename "$file")" <<< "$err" &&
      [ -z "$out" ]; then
      :
    else
      fail "bad file: $name: $1: exit $rc: $err"
      continue 2
    fi
  done
  pass "bad file: $name ($err)"
done <<EOT
malformed|$work/malformed.vtxbak
truncated|$work/truncated.vtxbak
binary|$work/binary.vtxbak
newer format version|$work/newer.vtxbak
empty|$work/empty.vtxbak
unknown parameter|$work/unknown.vtxbak
missing|$work/missing.vtxbak
EOT
[ "$(requests)" = "$mark" ] && pass "bad files sent nothing" || fail "bad files sent requests"

# --- a silent unit among three --------------------------------------------------------------
rm -f "$b"/*.vtxbak
sim fault 10.77.1.2 silent on
run backup 10.77.1.1 10.77.1.2 10.77.1.3 --dir "$b" --json
python3 - "$work/out" "$b" <<'PY' && [ "$rc" = 1 ] && [ "$(grep -c '^vtxctl: ' <<< "$err")" = 1 ] &&
import json, os, sys
units = {u["address"]: u for u in json.load(open(sys.argv[1]))}
done = all(units[a]["ok"] and units[a]["file"] == os.path.join(sys.argv[2], a + ".vtxbak") and
           os.path.isfile(units[a]["file"]) for a in ("10.77.1.1", "10.77.1.3"))
silent = not units["10.77.1.2"]["ok"] and units["10.77.1.2"]["error"]
sys.exit(0 if done and silent and not os.path.exists(os.path.join(sys.argv[2], "10.77.1.2.vtxbak")) else 1)
PY
  grep -q '^vtxctl: 10.77.1.2: ' <<< "$err" && pass "backup with a silent unit" ||
  fail "backup with a silent unit: exit $rc: $out $err"
sim fault 10.77.1.2 silent off

# --- units that answer wrongly are not backed up as if they answered ------------------------
while IFS='|' read -r name fault; do
  rm -f "$b"/*.vtxbak
  sim fault 10.77.1.3 $fault
  run backup 10.77.1.3 --dir "$b"
  { [ "$rc" = 1 ] && grep -q '^vtxctl: 10.77.1.3: ' <<< "$err" && [ ! -e "$b/10.77.1.3.vtxbak" ]; } &&
    pass "backup of a unit answering wrongly: $name" || fail "backup, $name: exit $rc: $out $err"
  sim fault 10.77.1.3 clear
done <<EOT
answers cut short|truncate 3
short MAC address|maclen 5
error status on reads|error 5 1
undecodable answers|malformed on
names shifted against their values|shifted on
EOT

# A unit whose answers come from another address than the one asked: a relay at 10.77.9.8
# passes the requests to 10.77.1.1 and sends its answers from 10.77.9.10. The same relay
# answering from its own address (10.77.9.9) is backed up, so the relay itself works.
cat > "$work/relay.py" <<'PY'
import socket, sys
listen, answer_from, unit = sys.argv[1:4]
def udp(address, port):
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.bind((address, port))
    return s
asked = udp(listen, 161)
answers = asked if answer_from == listen else udp(answer_from, 161)
forward = udp("10.77.0.1", 0)
forward.settimeout(1)
while True:
    data, peer = asked.recvfrom(65535)
    forward.sendto(data, (unit, 161))
    try:
        reply, _ = forward.recvfrom(65535)
    except socket.timeout:
        continue
    answers.sendto(reply, peer)
PY
python3 "$work/relay.py" 10.77.9.9 10.77.9.9 10.77.1.1 & relay_same=$!
python3 "$work/relay.py" 10.77.9.8 10.77.9.10 10.77.1.1 & relay_other=$!
# Both relays listening before the backup asks them (Python starts slowly on a busy machine).
for _ in $(seq 100); do
  listening="$(ss -Huln)"
  grep -q '10.77.9.9:161 ' <<< "$listening" && grep -q '10.77.9.8:161 ' <<< "$listening" && break
  sleep 0.1
done
rm -f "$b"/*.vtxbak
run backup 10.77.9.9 10.77.9.8 --dir "$b"
{ [ "$rc" = 1 ] && [ -f "$b/10.77.9.9.vtxbak" ] && [ ! -e "$b/10.77.9.8.vtxbak" ] &&
  [ "$(grep -c '^vtxctl: ' <<< "$err")" = 1 ] && grep -q '^vtxctl: 10.77.9.8: ' <<< "$err"; } &&
  pass "backup of a unit answering from another address" ||
  fail "backup, answers from another address: exit $rc: $out $err"
kill "$relay_same" "$relay_other" 2>/dev/null
wait "$relay_same" "$relay_other" 2>/dev/null

finish
