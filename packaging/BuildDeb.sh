#!/usr/bin/env bash
# Builds the Debian binary package, from a build tree of its own made with Debian's hardening
# flags (dpkg-buildflags):
#   packaging/BuildDeb.sh OUTPUT-DIR
# Prints the package's path. Depends joins what the binary links, as dpkg-shlibdeps reads it,
# and what it loads by name at run time, which no tool can see.
set -euo pipefail
# A package's folders are 0755 and its files 0644 whatever the builder's umask: Debian 13 gives
# its users 0002.
umask 022
mkdir -p "$1"
out=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$out/build
flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"; }
cmake -S "$source_dir" -B "$build" -DMETABALLS_TESTS=OFF -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
maintainer="Metaballs maintainers <maintainers@users.noreply.c-seed-4bd6a0c4.example>"
root=$out/root
rm -rf "$root" "$out/shlibs"
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
# As Debian's own packaging strips: symbols, debug sections and the compiler's notes.
strip --remove-section=.comment --remove-section=.note --strip-unneeded "$root/usr/bin/metaballs"

doc=$root/usr/share/doc/metaballs
gzip -9n "$root/usr/share/man/man6/metaballs.6"
gzip -9n >"$doc/changelog.gz" <<CHANGELOG
metaballs ($version) unstable; urgency=low

  * Built from the project's own sources.

 -- $maintainer  $(date -R -d @"$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || date +%s)")
CHANGELOG

mkdir -p "$out/shlibs/debian"
printf 'Source: metaballs\n\nPackage: metaballs\nArchitecture: any\n' >"$out/shlibs/debian/control"
linked=$(cd "$out/shlibs" && dpkg-shlibdeps -O "$root/usr/bin/metaballs" 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
# The GL and GLU libraries and a GL driver, opened by name at start.
depends="$linked, libgl1, libglu1-mesa, libgl1-mesa-dri"

mkdir -p "$root/DEBIAN"
cat >"$root/DEBIAN/control" <<CONTROL
Package: metaballs
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)
Depends: $depends
Recommends: fonts-dejavu-core
Section: graphics
Priority: optional
Description: three metaballs blending in real time
 Three balls of a radial scalar field float in a cube. Every frame the
 program samples their summed field on a lattice, extracts the surface
 where the field equals 1.0 with marching cubes and draws it with OpenGL,
 while the camera turns about two axes. S, W, plus and minus change how it
 is drawn; Escape quits.
CONTROL
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
deb=$out/metaballs_${version}_$arch.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
