#!/usr/bin/env bash
# Draws the theme's PNG sizes of the program's icon from desktop/qoraccounts.svg (they are kept
# in the repository, so that a build needs no SVG renderer). Needs rsvg-convert (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../desktop"
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" qoraccounts.svg -o "icons/${size}x${size}/qoraccounts.png"
done
