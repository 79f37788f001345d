#!/usr/bin/env bash
# The desktop metadata as Debian's own validators see it, and the icons as one picture:
#   CheckMetadata.sh PACKAGING-DIR
set -u
dir=$1
. "$(dirname "$0")/scripts/Checks.sh"
quiet() { local output; output=$("$@" 2>&1) && [ -z "$output" ] || { echo "$output"; return 1; }; }

check "desktop-file-validate passes the desktop entry" quiet desktop-file-validate "$dir/metaballs.desktop"
check "the desktop entry names the window class" grep -qx 'StartupWMClass=metaballs' "$dir/metaballs.desktop"
# The validator's findings, a line each ("W url-homepage-missing"), less the pedantic ones. The
# project has no homepage yet: the validators since AppStream 1.0 warn of that, and a placeholder
# address that leads nowhere would be worse. AppStream 0.16 does not know the developer element,
# which 1.0 asks for in place of developer_name.
metainfo_findings() {
  local output
  output=$(appstreamcli validate --no-net "$1" 2>&1)
  grep -q 'Validation \(was successful\|failed\)' <<<"$output" || { echo "appstreamcli said: $output"; return 1; }
  sed -nE 's/^([EWI]): [^:]*:[^:]*: (.*)$/\1 \2/p' <<<"$output" | grep -vx 'W url-homepage-missing' |
    grep -vx 'I unknown-tag developer'
  return 0
}
check "appstreamcli finds nothing in the metainfo but the missing homepage" \
  is "$(metainfo_findings "$dir/org.example.Metaballs.metainfo.xml" | tr '\n' '|')" ""
check "groff finds nothing to warn of in the man page" quiet groff -ww -z -man "$dir/metaballs.6"
check "mandoc's lint is quiet on it" quiet mandoc -T lint "$dir/metaballs.6"
check "man renders it" bash -c "man -l '$dir/metaballs.6' 2>/dev/null | grep -q 'EXIT STATUS'"
for size in 48 64 128 256; do
  png=$dir/icons/metaballs-$size.png
  check "the $size px icon is $size x $size" bash -c "[ \"\$(identify -format '%wx%h' '$png')\" = ${size}x$size ]"
  # The same picture as the SVG: rendered from it at that size, the two differ by rounding at most.
  # compare's count, read as a number: ImageMagick 7 writes "0 (0)".
  differing=$(rsvg-convert -w $size -h $size "$dir/icons/metaballs.svg" |
    compare -metric AE -fuzz 2% png:- "$png" null: 2>&1 | awk '{ printf "%d", $1 }')
  check "the $size px icon is the SVG's picture" is "$differing pixels differ" "0 pixels differ"
done
report
