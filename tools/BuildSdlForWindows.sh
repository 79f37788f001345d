#!/usr/bin/env bash
# Builds SDL 1.2 for 64-bit Windows from Debian's own source package, once, into PREFIX:
#   tools/BuildSdlForWindows.sh PREFIX
# Debian ships no Windows SDL, but its source cross-builds unmodified with mingw-w64. The source
# comes through a private apt configuration that turns this machine's own package sources into
# source entries; /etc/apt is only read.
set -euo pipefail
prefix=$1
[ -f "$prefix/bin/SDL.dll" ] && [ -f "$prefix/lib/libSDL.dll.a" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial" "$work/source"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$work/sources.list.d/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -nE 's/^deb[[:space:]]/deb-src /p' "$f" >"$work/sources.list.d/$(basename "$f").list"
done
cat >"$work/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$work/sources.list.d";
Dir::State::Lists "$work/lists";
Dir::Cache "$work/cache";
CONF
export APT_CONFIG=$work/apt.conf
apt-get update -qq || echo "some source indexes could not be read; trying with the others"
(cd "$work/source" && apt-get source -qq libsdl1.2)

cd "$work/source"/libsdl1.2-*/
jobs=$(nproc)
./configure -q --host=x86_64-w64-mingw32 --prefix="$prefix" --disable-stdio-redirect
make -s -j "$jobs"
make -s install
echo "SDL 1.2 for Windows is in $prefix"
