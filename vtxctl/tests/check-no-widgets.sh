#!/usr/bin/env bash
# Fails when one of the programs given loads QtGui or QtWidgets (its NEEDED entries).
# Usage: check-no-widgets.sh PROGRAM...
set -euo pipefail
status=0
for program in "$@"; do
  needed="$(readelf -d "$program" | grep NEEDED)" || { echo "$program: no NEEDED entries?" >&2; exit 1; }
  grep -q 'libQt6Core' <<< "$needed" || { echo "$program: does not load QtCore; wrong file?" >&2; exit 1; }
  if grep -E 'libQt6(Gui|Widgets)' <<< "$needed"; then
    echo "$program loads the libraries above" >&2
    status=1
  fi
done
exit $status
