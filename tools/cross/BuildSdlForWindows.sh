#!/usr/bin/env bash
# Builds SDL 1.2 for 64-bit Windows from Debian's own source package, once, into PREFIX:
#   tools/cross/BuildSdlForWindows.sh PREFIX
# Debian ships no Windows SDL, but its source cross-builds unmodified with mingw-w64. The source
# comes through a private apt configuration that turns this machine's own package sources into
# source entries; /etc/apt is only read.
set -euo pipefail
prefix=$1
[ -f "$prefix/bin/SDL.dll" ] && [ -f "$prefix/lib/libSDL.dll.a" ] && [ -f "$prefix/share/doc/SDL/SOURCE.txt" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source"
. "$(dirname "$0")/PrivateApt.sh"
PrivateApt "$work" deb-src </dev/null
apt-get update -qq || echo "some source indexes could not be read; trying with the others"
(cd "$work/source" && apt-get source -qq libsdl1.2)

cd "$work/source"/libsdl1.2-*/
jobs=$(nproc)
./configure -q --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-stdio-redirect
make -s -j "$jobs"
make -s install
# Whoever receives SDL.dll receives its licence and where its source comes from.
dsc=$(basename "$(ls "$work"/source/*.dsc)")
version=${dsc#*_}
version=${version%.dsc}
mkdir -p "$prefix/share/doc/SDL"
cp COPYING "$prefix/share/doc/SDL/COPYING.txt"
cat >"$prefix/share/doc/SDL/SOURCE.txt" <<SOURCE
SDL.dll is SDL 1.2 (the Simple DirectMedia Layer), built unmodified from Debian 12's source
package libsdl1.2, version $version ("apt-get source libsdl1.2" on Debian 12; in Debian's
archive as $dsc and the files it lists), cross-compiled with mingw-w64:
./configure --host=x86_64-w64-mingw32 --disable-stdio-redirect.
It is distributed under the GNU Lesser General Public License, version 2.1: see SDL-COPYING.txt.
SOURCE
echo "SDL 1.2 for Windows is in $prefix"
