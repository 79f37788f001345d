#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its SVG, so that every size is the same picture,
# the Windows icon, and the window icon's data from them (needs librsvg2-bin and ImageMagick):
#   tools/generate/GenerateIcons.sh
set -euo pipefail
cd "$(dirname "$0")/../../packaging/icons"
for size in 48 64 128 256; do
  rsvg-convert -w $size -h $size metaballs.svg -o metaballs-$size.png
done
# The Windows icon: the sizes Explorer and the taskbar ask for, in one file.
work=$(mktemp -d)
for size in 16 32 48 256; do
  rsvg-convert -w $size -h $size metaballs.svg -o "$work/$size.png"
done
convert "$work/16.png" "$work/32.png" "$work/48.png" "$work/256.png" metaballs.ico
rm -r "$work"
cd ../..
python3 tools/generate/GenerateWindowIcon.py packaging/icons/metaballs-256.png >metaballs/desktop/WindowIconData.cpp
