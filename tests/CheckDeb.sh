#!/usr/bin/env bash
# The Debian package as a user gets it: built from the build tree, its files and Depends, then
# unpacked into a root of its own and run there through the display suite.
#   CheckDeb.sh OUTPUT-DIR DISPLAY-TEST-ARGUMENTS...
# The display test's arguments follow its own order, the program's path left out.
set -u
out=$1
shift
command -v dpkg-shlibdeps >/dev/null || { echo "SKIP: dpkg-dev is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/Checks.sh"

# Built as a user of Debian 13 builds it, whose umask is 0002: the package's modes are Debian's.
deb=$(umask 002 && "$here/../packaging/BuildDeb.sh" "$out") || { echo "FAIL: the package builds"; exit 1; }
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort)
expected="/usr/bin/metaballs
/usr/share/applications/metaballs.desktop
/usr/share/doc/metaballs/README
/usr/share/doc/metaballs/changelog.gz
/usr/share/icons/hicolor/128x128/apps/metaballs.png
/usr/share/icons/hicolor/256x256/apps/metaballs.png
/usr/share/icons/hicolor/48x48/apps/metaballs.png
/usr/share/icons/hicolor/64x64/apps/metaballs.png
/usr/share/icons/hicolor/scalable/apps/metaballs.svg
/usr/share/man/man6/metaballs.6.gz
/usr/share/metainfo/org.example.Metaballs.metainfo.xml"
check "the package holds the program, its desktop files, man page and user README" is "$(echo $files)" "$(echo $expected)"
depends=$(dpkg-deb -f "$deb" Depends)
for name in libsdl1.2debian libx11-6 libxft2 libxrandr2 libxinerama1 libxrender1 libgl1 libglu1-mesa libgl1-mesa-dri; do
  check "it depends on $name" has ", $depends," ", $name[ ,]"
done
check "and on neither GL nor GLU at link level: the binary needs neither" \
  lacks "$(objdump -p "$out/root/usr/bin/metaballs" | grep NEEDED)" 'libGL\|libGLU'

check "its md5sums cover every file" is "$(dpkg-deb -I "$deb" md5sums | awk '{print "/" $2}' | sort)" "$expected"
check "its README links to no file" lacks "$(cat "$out/root/usr/share/doc/metaballs/README")" '](\|\.png\|\.md'
if command -v lintian >/dev/null; then
  # The project has no licence yet, so no copyright file: that error alone may remain. lintian
  # reports any warning of appstreamcli's as a failed validation; the one the metainfo may draw,
  # having no homepage to name (CheckMetadata.sh), is allowed, and no other.
  tags=$(lintian --pedantic "$deb" 2>/dev/null | grep -v ' no-copyright-file$')
  if ! appstreamcli validate-tree --no-net "$out/root" 2>&1 | grep -E '^[EW]: ' | grep -vq ': url-homepage-missing$'; then
    tags=$(grep -v ' appstream-metadata-validation-failed ' <<<"$tags")
  fi
  check "lintian --pedantic finds nothing more than the missing licence" is "$tags" ""
fi

root=$out/unpacked
rm -rf "$root" && dpkg-deb -x "$deb" "$root"
report || package_failed=1
"$here/display/DisplayTest.sh" "$root/usr/bin/metaballs" "$@"
display=$?
[ -z "${package_failed:-}" ] && exit $display
exit 1
