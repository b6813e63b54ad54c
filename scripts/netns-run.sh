#!/usr/bin/env bash
# Runs a command inside a private network namespace, so that a test, the demo or a benchmark
# may broadcast to 255.255.255.255 and use ports 161/162 without touching the host's network.
#
# Usage: scripts/netns-run.sh [--units N | --addresses FILE] [--remote] -- command args...
#
#   --units N          put N unit addresses on the segment: 10.77.1.1, 10.77.1.2, ... (host parts
#                      .0 and .255 skipped), the order the simulator's generator uses
#   --addresses FILE   put the addresses listed in FILE on the segment: one per line, or a JSON
#                      network file (its "address" fields)
#   --remote           add units behind a router: a router namespace (vtx-<pid>-router) takes
#                      the far end of the segment, and a remote namespace (vtx-<pid>-remote)
#                      behind it holds the subnets 10.78.1.0/24 and 10.79.0.0/16 (below)
#
# The namespace (vtx-<pid>) gets:
#   lo up; a veth pair whose far end lives in a second, empty namespace (vtx-<pid>-peer), so a
#   broadcast leaves once and never comes back; the manager's address 10.77.0.1/16 and the listed
#   unit addresses on the near end; a default route through it (limited broadcasts need a route);
#   and every other address of 10.77.0.0/16 as local ("AnyIP"), so a simulated unit can take any
#   address of the segment (set IP by MAC, a changed IP setting) without this script's help.
# With --remote, the router (net.ipv4.ip_forward=1) has 10.77.255.254/16 on the segment and
#   10.78.1.254/24 and 10.79.255.254/16 towards the remote namespace; 10.77.255.254 is then the one
#   address of the segment that is not local. The manager's namespace routes both remote subnets
#   through the router, the remote namespace the segment; every address of the two subnets but
#   the router's is local there, so a simulated unit can take any of them:
#     ip netns exec "$VTX_REMOTE_NETNS" vtxsim --network sim/remote-network.json ...
#   Only unicast crosses the router: the manager's broadcast ends on its own segment, and the
#   remote units' answers and traps reach 10.77.0.1 through the router.
# The command runs with `ip netns exec`, with the open-files limit raised, and these variables:
#   VTX_NETNS=1                   the command runs inside a private namespace
#   VTX_NETNS_NAME=vtx-<pid>      the namespace's name
#   VTX_MANAGER_ADDR=10.77.0.1    the manager's (the test's own) address
#   VTX_SEGMENT=10.77.0.0/16      the segment
#   VTX_UNIT_ADDRS=<file>         the unit addresses put on the segment, one per line (may be empty)
#   VTX_REMOTE_NETNS=vtx-<pid>-remote            (--remote) the remote namespace's name
#   VTX_REMOTE_SEGMENTS="10.78.1.0/24 10.79.0.0/16"  (--remote) the remote subnets
# The script exits with the command's exit code. Every namespace it made is removed when it ends
# (processes left in them are ended first), also on failure or interrupt. Needs root (or sudo);
# see sim/README.md.
set -euo pipefail

units=0
addresses_file=""
remote=0
while (($#)); do
  case "$1" in
    --units) units="${2:?--units needs a number}"; shift 2 ;;
    --addresses) addresses_file="${2:?--addresses needs a file}"; shift 2 ;;
    --remote) remote=1; shift ;;
    --) shift; break ;;
    -h|--help) sed -n '2,39p' "$0"; exit 0 ;;
    *) echo "netns-run.sh: unknown option $1 (the command follows --)" >&2; exit 2 ;;
  esac
done
if (($# == 0)); then
  echo "usage: netns-run.sh [--units N | --addresses FILE] [--remote] -- command args..." >&2
  exit 2
fi
if [[ ! "$units" =~ ^[0-9]+$ ]] || ((units > 60000)); then
  echo "netns-run.sh: --units takes a number up to 60000" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "netns-run.sh: creating a network namespace needs root; run it as root or with sudo" >&2
  echo "  (see sim/README.md, \"Private test network\")" >&2
  exit 77
fi
for tool in ip; do
  command -v "$tool" >/dev/null || { echo "netns-run.sh: $tool is missing (package iproute2)" >&2; exit 77; }
done

ns="vtx-$$"
# The far end of the segment: an empty namespace, or with --remote the router.
peer="vtx-$$-peer"
if ((remote)); then peer="vtx-$$-router"; fi
far="vtx-$$-remote"
workdir="$(mktemp -d "${TMPDIR:-/tmp}/vtx-netns.XXXXXX")"
cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  for n in "$ns" "$peer" "$far"; do
    ip netns pids "$n" 2>/dev/null | xargs -r kill -TERM 2>/dev/null || true
  done
  for n in "$ns" "$peer" "$far"; do
    ip netns del "$n" 2>/dev/null || true
  done
  rm -rf "$workdir"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# The unit addresses, in the generator's order.
addrs="$workdir/unit-addresses"
: > "$addrs"
if ((units > 0)); then
  n=0; a=$(( (10 << 24) | (77 << 16) | (1 << 8) | 1 ))
  while ((n < units)); do
    if (( (a & 255) != 0 && (a & 255) != 255 )); then
      echo "$((a >> 24 & 255)).$((a >> 16 & 255)).$((a >> 8 & 255)).$((a & 255))" >> "$addrs"
      n=$((n + 1))
    fi
    a=$((a + 1))
  done
fi
if [ -n "$addresses_file" ]; then
  grep -oE '([0-9]{1,3}\.){3}[0-9]{1,3}' "$addresses_file" | grep -E '^10\.77\.' \
    | grep -vxF 10.77.0.1 >> "$addrs" || true
  grep -qE '"address"' "$addresses_file" 2>/dev/null && {
    # A network file: only the units' own addresses, not trap destinations.
    grep -oE '"address"[[:space:]]*:[[:space:]]*"[0-9.]+"' "$addresses_file" | grep -oE '[0-9.]+"$' \
      | tr -d '"' > "$addrs.tmp"
    mv "$addrs.tmp" "$addrs"
  }
fi

ip netns add "$ns"
ip netns add "$peer"
ip -n "$ns" link set lo up
ip -n "$peer" link set lo up
ip -n "$ns" link add vtx0 type veth peer name vtx1 netns "$peer"
ip -n "$ns" addr add 10.77.0.1/16 dev vtx0
ip -n "$ns" link set vtx0 up
ip -n "$peer" link set vtx1 up
ip -n "$ns" route add default dev vtx0
# Traffic to a unit is delivered locally; its source must still be the manager's address, as on
# a real segment, so local routes name 10.77.0.1 as their preferred source.
ip -n "$ns" route add local 10.77.0.0/16 dev lo table local src 10.77.0.1
if [ -s "$addrs" ]; then
  sed 's|^\(.*\)$|address add \1/32 dev vtx0|' "$addrs" | ip -n "$ns" -batch -
  sed 's|^\(.*\)$|route replace local \1 dev vtx0 table local proto kernel scope host src 10.77.0.1|' \
    "$addrs" | ip -n "$ns" -batch -
fi

remote_env=()
if ((remote)); then
  ip netns add "$far"
  ip -n "$far" link set lo up
  ip -n "$peer" addr add 10.77.255.254/16 dev vtx1
  ip netns exec "$peer" sysctl -qw net.ipv4.ip_forward=1
  # The router's address is the one address of the segment that is not local.
  ip -n "$ns" route add 10.77.255.254/32 dev vtx0 table local scope link src 10.77.0.1
  ip -n "$ns" route add 10.78.1.0/24 via 10.77.255.254 dev vtx0
  ip -n "$ns" route add 10.79.0.0/16 via 10.77.255.254 dev vtx0
  ip -n "$peer" link add vtx2 type veth peer name vtx3 netns "$far"
  ip -n "$peer" addr add 10.78.1.254/24 dev vtx2
  ip -n "$peer" addr add 10.79.255.254/16 dev vtx2
  ip -n "$peer" link set vtx2 up
  ip -n "$far" link set vtx3 up
  # Every address of the remote subnets is local there, but the router's.
  ip -n "$far" route add local 10.78.1.0/24 dev lo table local
  ip -n "$far" route add local 10.79.0.0/16 dev lo table local
  ip -n "$far" route add 10.78.1.254/32 dev vtx3 table local scope link
  ip -n "$far" route add 10.79.255.254/32 dev vtx3 table local scope link
  # Only the segment, not a default route: anything else (the host's name server, say) fails
  # at once instead of vanishing at the router.
  ip -n "$far" route add 10.77.0.0/16 via 10.78.1.254 dev vtx3
  remote_env=(VTX_REMOTE_NETNS="$far" VTX_REMOTE_SEGMENTS="10.78.1.0/24 10.79.0.0/16")
fi

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
set +e
env VTX_NETNS=1 VTX_NETNS_NAME="$ns" VTX_MANAGER_ADDR=10.77.0.1 VTX_SEGMENT=10.77.0.0/16 \
  VTX_UNIT_ADDRS="$addrs" "${remote_env[@]}" ip netns exec "$ns" "$@"
rc=$?
set -e
exit "$rc"
