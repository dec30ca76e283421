#!/usr/bin/env bash
# Renders the program's icon, assets/icons/scalable/zorvik-pelrin.svg, into the
# PNG sizes the desktop's icon theme looks for (assets/icons/<size>x<size>/).
# The PNGs are committed; run this after changing the SVG. Needs rsvg-convert
# (Debian package librsvg2-bin).
set -euo pipefail
icons=$(cd "$(dirname "${BASH_SOURCE[0]}")/../assets/icons" && pwd)
for size in 16 22 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" -o "$icons/${size}x${size}/zorvik-pelrin.png" \
    "$icons/scalable/zorvik-pelrin.svg"
done
