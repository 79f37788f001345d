#!/usr/bin/env bash
# The desktop metadata as Debian's own validators see it, and the icons as one picture:
#   CheckMetadata.sh PACKAGING-DIR
set -u
dir=$1
. "$(dirname "$0")/shell/Checks.sh"
quiet() { local output; output=$("$@" 2>&1) && [ -z "$output" ] || { echo "$output"; return 1; }; }

check "desktop-file-validate passes the desktop entry" quiet desktop-file-validate "$dir/metaballs.desktop"
check "the desktop entry names the window class" grep -qx 'StartupWMClass=metaballs' "$dir/metaballs.desktop"
check "appstreamcli passes the metainfo" appstreamcli validate --no-net "$dir/org.example.Metaballs.metainfo.xml"
check "groff finds nothing to warn of in the man page" quiet groff -ww -z -man "$dir/metaballs.6"
check "mandoc's lint is quiet on it" quiet mandoc -T lint "$dir/metaballs.6"
check "man renders it" bash -c "man -l '$dir/metaballs.6' 2>/dev/null | grep -q 'EXIT STATUS'"
for size in 48 64 128 256; do
  png=$dir/icons/metaballs-$size.png
  check "the $size px icon is $size x $size" bash -c "[ \"\$(identify -format '%wx%h' '$png')\" = ${size}x$size ]"
  # The same picture as the SVG: rendered from it at that size, the two differ by rounding at most.
  check "the $size px icon is the SVG's picture" bash -c "rsvg-convert -w $size -h $size '$dir/icons/metaballs.svg' |
    compare -metric AE -fuzz 2% png:- '$png' null: 2>&1 | grep -qx 0"
done
report
