#!/usr/bin/env bash
# Renders the hicolor PNGs of VtxMgr's icon from its SVG (icons/io.github.korvane.VtxMgr.svg);
# run it after changing the SVG and commit the PNGs. Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" io.github.korvane.VtxMgr.svg -o "$size.png"
done
