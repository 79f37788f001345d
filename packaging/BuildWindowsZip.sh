#!/usr/bin/env bash
# The Windows build as users download it, a zip of one folder:
#   packaging/BuildWindowsZip.sh WINDOWS-BUILD-DIR SDL-PREFIX
# Prints the zip's path. Text files get CR LF line ends, as Notepad expects.
set -euo pipefail
build=$(cd "$1" && pwd)
sdl=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/.." && pwd)
name=$(sed -n 's/^METABALLS_WINDOWS_ZIP_NAME:INTERNAL=//p' "$build/CMakeCache.txt")
[ -n "$name" ] || { echo "no zip name in $build/CMakeCache.txt: not a Windows build" >&2; exit 1; }
stage=$build/zip
rm -rf "$stage" && mkdir -p "$stage/$name"
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
# What users run carries no debug sections.
for binary in metaballs.exe SDL.dll; do
  x86_64-w64-mingw32-strip --strip-all -o "$stage/$name/$binary" "$build/$binary"
done
crlf "$source_dir/packaging/windows/README.txt" "$stage/$name/README.txt"
crlf "$sdl/share/doc/SDL/COPYING.txt" "$stage/$name/SDL-COPYING.txt"
crlf "$sdl/share/doc/SDL/SOURCE.txt" "$stage/$name/SDL-SOURCE.txt"
rm -f "$build/$name.zip"
(cd "$stage" && cmake -E tar cf "$build/$name.zip" --format=zip "$name")
echo "$build/$name.zip"
