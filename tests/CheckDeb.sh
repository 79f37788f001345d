#!/usr/bin/env bash
# The Debian package as a user gets it: built from the build tree, its files and Depends, then
# unpacked into a root of its own and run there through the display suite.
#   CheckDeb.sh BUILD-DIR OUTPUT-DIR DISPLAY-TEST-ARGUMENTS...
# The display test's arguments follow its own order, the program's path left out.
set -u
build=$1 out=$2
shift 2
command -v dpkg-shlibdeps >/dev/null || { echo "SKIP: dpkg-dev is not installed"; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
passed=0 failed=0
check() {
  if [ "$2" = 0 ]; then echo "  ok: $1"; passed=$((passed + 1)); else echo "  FAIL: $1 ${3:-}"; failed=$((failed + 1)); fi
}

deb=$("$here/../packaging/BuildDeb.sh" "$build" "$out") || { echo "FAIL: the package builds"; exit 1; }
files=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' | grep -v '/$' | sort)
expected="/usr/bin/metaballs
/usr/share/applications/metaballs.desktop
/usr/share/doc/metaballs/README.md
/usr/share/doc/metaballs/changelog.gz
/usr/share/icons/hicolor/128x128/apps/metaballs.png
/usr/share/icons/hicolor/256x256/apps/metaballs.png
/usr/share/icons/hicolor/48x48/apps/metaballs.png
/usr/share/icons/hicolor/64x64/apps/metaballs.png
/usr/share/icons/hicolor/scalable/apps/metaballs.svg
/usr/share/man/man6/metaballs.6.gz
/usr/share/metainfo/org.example.Metaballs.metainfo.xml"
check "the package holds the program, its desktop files, man page and README" "$([ "$files" = "$expected" ]; echo $?)" "($(echo $files))"
depends=$(dpkg-deb -f "$deb" Depends)
for name in libsdl1.2debian libx11-6 libxft2 libxrandr2 libxinerama1 libxrender1 libgl1 libglu1-mesa libgl1-mesa-dri; do
  check "it depends on $name" "$(echo ", $depends," | grep -q ", $name[ ,]"; echo $?)" "($depends)"
done
check "and on neither GL nor GLU at link level: the binary needs neither" \
  "$(objdump -p "$out/root/usr/bin/metaballs" | grep NEEDED | grep -qE 'libGL|libGLU'; [ $? != 0 ]; echo $?)"

root=$out/unpacked
rm -rf "$root" && dpkg-deb -x "$deb" "$root"
echo "$passed passed, $failed failed (package)"
"$here/display/DisplayTest.sh" "$root/usr/bin/metaballs" "$@"
display=$?
[ "$failed" = 0 ] && exit $display
exit 1
