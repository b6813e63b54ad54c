#!/usr/bin/env bash
# Arrows point down. The window (manager/main) is on top; the features (monitor, files, remote,
# tools) and the views under it; the unit session (manager/session) under them; snmp, mib and
# the platform at the bottom. This checks the production sources (tests may drive the whole
# window):
#  1. Nothing outside manager/main and manager/app includes "manager/main/...".
#  2. manager/session includes no QtGui or QtWidgets header and nothing of the layers above it
#     (features, views, main, app) nor the platform's widget part.
# Usage: tests/rules/check-layers.sh [SOURCE_DIR]
set -euo pipefail
root="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"
cd "$root"
status=0
sources() { find "$@" \( -name '*.h' -o -name '*.cpp' \) -not -path '*/tests/*' 2>/dev/null; }

upward=$(sources manager snmplink | grep -v -E '^manager/(main|app)/' \
  | xargs -r grep -n -H -E '#\s*include\s*"manager/main/' || true)
if [ -n "$upward" ]; then
  echo "check-layers: these include the window (manager/main); take the session pieces they need:"
  echo "$upward"
  status=1
fi

if [ -d manager/session ]; then
  # Every header name that QtGui and QtWidgets install, as <QName> and <QtModule/QName>.
  qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
  gui_names=$( (ls "$qt/QtGui" "$qt/QtWidgets" 2>/dev/null || true) | grep -E '^Q[A-Za-z0-9]+$' | sort -u)
  includes=$(sources manager/session | xargs -r grep -n -H -E '#\s*include\s*[<"]' || true)
  widgets=$(echo "$includes" | grep -E '<(QtGui|QtWidgets)(/|>)' || true)
  for name in $gui_names; do
    widgets+=$'\n'$(echo "$includes" | grep -E "<$name>" || true)
  done
  widgets=$(echo "$widgets" | grep -v '^$' | sort -u || true)
  above=$(echo "$includes" | grep -E '"manager/(main|app|views|monitor|files|remote|tools)/' || true)
  above+=$'\n'$(echo "$includes" | grep -E '"manager/platform/(dialogs|qtdialogs|recordingdialogs|modalanswerer|tformdelay|trayicon)\.h"' || true)
  above=$(echo "$above" | grep -v '^$' || true)
  if [ -n "$widgets$above" ]; then
    echo "check-layers: manager/session is QtCore only and under the features; these includes break that:"
    [ -n "$widgets" ] && echo "$widgets"
    [ -n "$above" ] && echo "$above"
    status=1
  fi
fi

[ "$status" -eq 0 ] && echo "check-layers: every include points down"
exit "$status"
