#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: exactly the listed files land there, and the
# installed VtxMgr, started from there against the demo units (inside a private network
# namespace, on a virtual display), reads a unit and saves its picture without writing into
# its prefix.
# Usage: packaging/tests/check-install.sh BUILD_DIR INSTALLED_FILES VERSION
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "$1" && pwd)"
expected="$2"
version="$3"
fail() { echo "check-install: $*" >&2; exit 1; }
if [ "$(id -u)" -ne 0 ]; then
  echo "check-install: the private network needs root"; exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log" ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }
(cd "$prefix" && find . ! -type d | sed 's|^\./||' | sort) > "$work/files"
sort "$expected" | diff -u - "$work/files" || fail "the installed files differ from $expected"

vtxmgr="$prefix/bin/VtxMgr"
[ "$("$vtxmgr" --version)" = "VtxMgr $version" ] || fail "--version: $("$vtxmgr" --version)"

# vtxctl from its prefix, and its completion as bash loads it.
"$prefix/bin/vtxctl" --help | grep -q '^  discover' || fail "the installed vtxctl does not run"
bash -c "source '$prefix/share/bash-completion/completions/vtxctl' && complete -p vtxctl" \
  > /dev/null || fail "bash does not take vtxctl's completion"

listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
listing > "$work/before"
mkdir "$work/out"
unset DISPLAY
XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" VTX_SCREENSHOT_SELECT=10.77.1.1 \
  VTX_DEMO_VTXMGR="$vtxmgr" VTX_DEMO_OUT="$work/out" "$here/scripts/demo.sh" "$build"
[ -s "$work/out/demo.png" ] || fail "the installed VtxMgr saved no picture"
grep -q ' 10.77.1.1 in .* get ' "$work/out/demo-requests.log" ||
  fail "the installed VtxMgr did not read the access point"
listing | diff -u "$work/before" - || fail "VtxMgr wrote into its install prefix"
echo "check-install: installed files as listed; the installed VtxMgr ran and saved its picture"
