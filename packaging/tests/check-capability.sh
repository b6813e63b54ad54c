#!/usr/bin/env bash
# The package's postinst grants VtxMgr cap_net_bind_service, and leaves it out while the
# administrator's marker file exists; with it, VtxMgr installed at /usr and run by an ordinary
# user (nobody) receives the demo units' traps on port 162. The package's /usr is laid over
# the real one in a private mount namespace, so the host's /usr is never touched.
# Usage: packaging/tests/check-capability.sh BUILD_DIR PACKAGE_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
fail() { echo "check-capability: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "check-capability: setcap, mounts and the private network need root"; exit 77
fi
debs=("$2"/vtxmgr_*.deb)
[ -f "${debs[0]}" ] || fail "no package in $2 (the test package_deb makes it)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
root="$work/root"
dpkg-deb -x "${debs[0]}" "$root"
dpkg-deb -e "${debs[0]}" "$work/control"
program="$root/usr/bin/VtxMgr"
postinst() { DPKG_ROOT="$root" "$work/control/postinst" configure > /dev/null; }
granted() { getcap "$program" | grep -q 'cap_net_bind_service=ep'; }

mkdir -p "$root/etc/vtxmgr"
touch "$root/etc/vtxmgr/no-trap-capability"
postinst
! granted || fail "postinst granted the capability despite the marker"
rm "$root/etc/vtxmgr/no-trap-capability"
postinst
granted || fail "postinst did not grant cap_net_bind_service (getcap: $(getcap "$program"))"

# The window runs offscreen: the virtual display's authority is root's alone.
cat > "$work/vtxmgr-as-nobody" <<'EOF'
#!/bin/sh
exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env QT_QPA_PLATFORM=offscreen /usr/bin/VtxMgr "$@"
EOF
chmod 755 "$work/vtxmgr-as-nobody"
mkdir "$work/out" "$work/data"
chown nobody:nogroup "$work/out" "$work/data"
unset DISPLAY
export root here build work
unshare --mount --propagation private bash -c '
  mount -t overlay overlay -o "lowerdir=$root/usr:/usr" /usr || exit 77
  XDG_DATA_HOME="$work/data" VTX_SCREENSHOT_WAIT_MS=12000 \
    VTX_DEMO_VTXMGR="$work/vtxmgr-as-nobody" VTX_DEMO_OUT="$work/out" \
    exec "$here/scripts/demo.sh" "$build"' ||
  if (($? == 77)); then echo "check-capability: cannot lay the package over /usr here"; exit 77; fi
[ -s "$work/out/demo.png" ] || fail "VtxMgr run as nobody saved no picture"
find "$work/data" -name "traps-*.log" -exec cat {} + 2>/dev/null | grep -q '10\.77\.1\.' ||
  fail "VtxMgr run as nobody received no trap of a demo unit"
echo "check-capability: granted by postinst, kept off by the marker; traps received without root"
