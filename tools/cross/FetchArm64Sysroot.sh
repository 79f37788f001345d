#!/usr/bin/env bash
# Fetches what the program and its tests link and load on 64-bit ARM Debian into a sysroot, from
# this machine's own release, once: Debian's arm64 packages through a private apt configuration (its own lists, cache and
# an empty status file, so that every dependency comes too), unpacked with dpkg-deb.
# /etc/apt is only read.
#   tools/cross/FetchArm64Sysroot.sh SYSROOT
set -euo pipefail
sysroot=$1
# sdl12-compat's own package, where the release has it.
packages="libc6 libstdc++6 libasan8 libubsan1 libsdl1.2-dev libx11-dev libxft-dev libxrender-dev libxrandr-dev
  libxinerama-dev libfontconfig-dev libgl1 libgl1-mesa-dri libglu1-mesa"
optional="libsdl1.2-compat"
asked="$packages $optional"
[ "$(cat "$sysroot/.complete" 2>/dev/null)" = "$asked" ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/status"
. "$(dirname "$0")/../PrivateApt.sh"
PrivateApt "$work" deb <<CONF
APT::Architecture "arm64";
APT::Architectures { "arm64"; };
Dir::State::status "$work/status";
APT::Install-Recommends "false";
CONF
apt-get update -qq 2>/dev/null || echo "some package indexes could not be read; trying with the others"
for name in $optional; do
  apt-cache policy "$name" 2>/dev/null | grep -q 'Candidate: [^(]' && packages="$packages $name"
done
# shellcheck disable=SC2086
apt-get install -y -qq --download-only $packages >/dev/null
rm -rf "$sysroot" && mkdir -p "$sysroot"
count=0
for deb in "$work"/cache/archives/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
  count=$((count + 1))
done
# Absolute links point into the host from inside the sysroot: make them relative.
find "$sysroot" -type l -lname '/*' | while read -r link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
done
# Since Debian 13 packages ship their files below /usr alone, and the loader is found as
# /lib/ld-linux-aarch64.so.1 through the links a merged /usr has.
for dir in bin sbin lib; do
  [ -e "$sysroot/$dir" ] || [ ! -d "$sysroot/usr/$dir" ] || ln -s "usr/$dir" "$sysroot/$dir"
done
echo "$asked" >"$sysroot/.complete"
echo "arm64 sysroot: $count packages, $(du -sh "$sysroot" | cut -f1) in $sysroot"
