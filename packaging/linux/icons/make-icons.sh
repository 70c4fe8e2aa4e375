#!/usr/bin/env bash
# Renders the PNG sizes of the hicolor icon from lamp-draw-config.svg (the same
# picture as the Windows icon). The PNGs are kept in the repository so that a
# build needs no SVG renderer; run this only after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" lamp-draw-config.svg -o "lamp-draw-config-$size.png"
done
