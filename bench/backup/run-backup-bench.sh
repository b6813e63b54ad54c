#!/usr/bin/env bash
# bench/backup: `vtxctl backup` of N simulated units of one segment against a shell loop of
# net-snmp's snmpget fetching the same objects per unit, inside the private test network.
# Usage: scripts/netns-run.sh --units 1000 -- bench/backup/run-backup-bench.sh BUILD_DIR [N...]
#   N: unit counts to run (default "100 1000"; each at most the --units given to netns-run.sh)
#   BENCH_SAMPLE=50   units the snmpget loop times; its figure is extrapolated to N
#   BENCH_VTXCTL="--parallel 64"   more options for vtxctl backup (default none: its defaults)
set -uo pipefail
build="$(cd "${1:?usage: run-backup-bench.sh BUILD_DIR [N...]}" && pwd)"
shift
sizes=("$@")
((${#sizes[@]})) || sizes=(100 1000)
sample="${BENCH_SAMPLE:-50}"
[ "${VTX_NETNS:-}" = 1 ] || { echo "run-backup-bench: run it through scripts/netns-run.sh --units N" >&2; exit 2; }
command -v snmpget > /dev/null || { echo "run-backup-bench: net-snmp's snmpget is missing" >&2; exit 77; }
vtxctl="$build/vtxctl/vtxctl"
vtxsim="$build/sim/vtxsim"
export ASAN_OPTIONS=detect_leaks=0

work="$(mktemp -d)"
sim_pid=""
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
for n in "${sizes[@]}"; do
  [ "$(wc -l < "$VTX_UNIT_ADDRS")" -ge "$n" ] ||
    { echo "run-backup-bench: $n units need netns-run.sh --units $n" >&2; exit 2; }
  rm -rf "$work/backups" "$work/requests.log"
  mkdir "$work/backups"
  "$vtxsim" --generate "$n" --log "$work/requests.log" > "$work/sim.out" 2>&1 &
  sim_pid=$!
  for _ in $(seq 600); do grep -q 'ready' "$work/sim.out" && break; sleep 0.1; done
  grep -q 'ready' "$work/sim.out" || { echo "run-backup-bench: vtxsim did not start" >&2; exit 1; }
  head -n "$n" "$VTX_UNIT_ADDRS" > "$work/units"

  # vtxctl: wall time and its own CPU (user + system); the simulator's CPU over the same time.
  sim_cpu0=$(awk '{print $14 + $15}' "/proc/$sim_pid/stat")
  /usr/bin/time -f '%e %U %S' -o "$work/time" \
    "$vtxctl" backup $(cat "$work/units") --dir "$work/backups" ${BENCH_VTXCTL:-} \
    > /dev/null 2> "$work/err"
  rc=$?
  read -r wall user sys < "$work/time"
  sim_cpu=$(awk -v t0="$sim_cpu0" -v hz="$(getconf CLK_TCK)" '{printf "%.2f", ($14 + $15 - t0) / hz}' "/proc/$sim_pid/stat")
  kept=$(find "$work/backups" -name '*.vtxbak' | wc -l)
  cpu_us=$(python3 -c "print(round(($user + $sys) / $n * 1e6))")

  # The loop: every GetRequest the read of a sampled unit made (the same objects in the same
  # batches, retries counted once), as one snmpget each, unit after unit.
  step=$(((n + sample - 1) / sample))
  awk -v step="$step" 'NR % step == 1 || step == 1' "$work/units" > "$work/sample"
  python3 - "$work/requests.log" "$work/sample" > "$work/gets" <<'PY'
import sys
sample = set(open(sys.argv[2]).read().split())
seen, out = set(), []
for line in open(sys.argv[1]):
    f = line.split()
    if len(f) > 8 and f[2] == "in" and f[5] == "get" and f[1] in sample:
        key = (f[1], f[4], tuple(f[8:]))
        if key not in seen:
            seen.add(key)
            out.append(" ".join((f[1], f[4]) + key[2]))
print("\n".join(out))
PY
  sampled=$(wc -l < "$work/sample")
  gets=$(wc -l < "$work/gets")
  start=$(date +%s.%N)
  while read -r unit community oids; do
    snmpget -v1 -c "$community" -On -m "" -t 1 -r 1 "$unit" $oids > /dev/null 2>&1
  done < "$work/gets"
  end=$(date +%s.%N)
  loop=$(python3 -c "print(($end - $start) / $sampled * $n)")

  kill "$sim_pid"; wait "$sim_pid" 2>/dev/null; sim_pid=""
  python3 - "$n" "$wall" "$user" "$sys" "$cpu_us" "$kept" "$rc" "$loop" "$sampled" "$gets" "$sim_cpu" <<'PY'
import sys
n, wall, user, sys_, cpu_us, kept, rc, loop, sampled, gets, sim_cpu = sys.argv[1:]
n, wall, loop = int(n), float(wall), float(loop)
print(f"{n} units: vtxctl backup {wall:.2f} s wall (exit {rc}, {kept} files), "
      f"CPU {float(user) + float(sys_):.2f} s = {cpu_us} us per unit, simulator CPU {sim_cpu} s; "
      f"snmpget loop {loop:.1f} s (timed on {sampled} units, {gets} snmpget runs, "
      f"extrapolated); vtxctl {loop / wall:.0f}x faster")
PY
  grep -m3 '^vtxctl: ' "$work/err"
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
