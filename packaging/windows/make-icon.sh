#!/usr/bin/env bash
# Redraws lamp-draw-config.ico (a ring of lamps around a prize) with ImageMagick.
# The icon is kept in the repository; run this only to change it.
set -euo pipefail
cd "$(dirname "$0")"
draw="fill #1f2a44 roundrectangle 8,8 247,247 40,40"
for i in $(seq 0 11); do
  read -r x y < <(awk -v i="$i" 'BEGIN { a = 2*3.14159265*i/12 - 3.14159265/2; printf "%.1f %.1f", 128+88*cos(a), 128+88*sin(a) }')
  colour='#e8e8e8'; [ "$i" = 0 ] && colour='#ffd23f'
  draw+=" fill $colour circle $x,$y $(awk -v x="$x" 'BEGIN { printf "%.1f", x+17 }'),$y"
done
draw+=" fill #d7263d circle 128,128 174,128"
star=$(awk 'BEGIN { for (k = 0; k < 10; k++) { r = (k % 2 == 0) ? 34 : 14; a = -3.14159265/2 + k*3.14159265/5;
                    printf "%.1f,%.1f ", 128+r*cos(a), 128+r*sin(a) } }')
draw+=" fill white polygon $star"
tmp=$(mktemp --suffix=.png)
trap 'rm -f "$tmp"' EXIT
convert -size 256x256 xc:none -draw "$draw" "$tmp"
convert "$tmp" -define icon:auto-resize=256,64,48,32,24,16 lamp-draw-config.ico
