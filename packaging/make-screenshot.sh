#!/usr/bin/env bash
# Makes packaging/screenshot.png, the picture the AppStream metadata shows: the demo's window
# (the picture hook) with its first access point read. The demo's private network needs root
# (or sudo). Usage: packaging/make-screenshot.sh BUILD_DIR
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: packaging/make-screenshot.sh BUILD_DIR}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
unset DISPLAY
XDG_DATA_HOME="$out/data" VTX_SCREENSHOT_SELECT=10.77.1.1 VTX_DEMO_OUT="$out" \
  "$here/scripts/demo.sh" "$build"
[ -s "$out/demo.png" ] || { echo "make-screenshot: the demo saved no picture" >&2; exit 1; }
cp "$out/demo.png" "$here/packaging/screenshot.png"
echo "make-screenshot: packaging/screenshot.png"
