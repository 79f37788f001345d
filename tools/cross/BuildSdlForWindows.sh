#!/usr/bin/env bash
# Builds SDL 1.2 for 64-bit Windows from Debian's own source package, once, into PREFIX:
#   tools/cross/BuildSdlForWindows.sh PREFIX
# Debian ships no Windows SDL, but the source of classic SDL 1.2 cross-builds unmodified with
# mingw-w64. Debian 12 is the last release with that source (Debian 13's libsdl1.2-dev comes from
# sdl12-compat's), so it is asked for by release and version, from this machine's own mirror
# through a private apt configuration, and its .dsc, which holds the hashes of the rest, must
# have the hash below. /etc/apt is only read.
set -euo pipefail
prefix=$1
[ -f "$prefix/bin/SDL.dll" ] && [ -f "$prefix/lib/libSDL.dll.a" ] && [ -f "$prefix/share/doc/SDL/SOURCE.txt" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source"
. "$(dirname "$0")/../PrivateApt.sh"
PrivateApt "$work" deb-src bookworm </dev/null
apt-get update -qq
version=1.2.15+dfsg2-8
dsc=libsdl1.2_$version.dsc
(cd "$work/source" && apt-get source -qq --download-only "libsdl1.2=$version")
echo "ff6cf187235703226f91af9d636255c5d7141bf1a693aa37293ceeb11430cc33  $work/source/$dsc" | sha256sum -c --quiet ||
  { echo "$dsc is not the source this build was made from"; exit 1; }
(cd "$work/source" && dpkg-source -x -q "$dsc")

cd "$work/source"/libsdl1.2-*/
jobs=$(nproc)
./configure -q --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-stdio-redirect
make -s -j "$jobs"
make -s install
# Whoever receives SDL.dll receives its licence and where its source comes from.
mkdir -p "$prefix/share/doc/SDL"
cp COPYING "$prefix/share/doc/SDL/COPYING.txt"
cat >"$prefix/share/doc/SDL/SOURCE.txt" <<SOURCE
SDL.dll is SDL 1.2 (the Simple DirectMedia Layer), built unmodified from Debian 12's source
package libsdl1.2, version $version (bookworm; "apt-get source libsdl1.2=$version";
in Debian's archive as $dsc and the files it lists), cross-compiled
with mingw-w64: ./configure --host=x86_64-w64-mingw32 --disable-stdio-redirect.
It is distributed under the GNU Lesser General Public License, version 2.1: see SDL-COPYING.txt.
SOURCE
echo "SDL 1.2 for Windows is in $prefix"
