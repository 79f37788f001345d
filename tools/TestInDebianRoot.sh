#!/usr/bin/env bash
# Runs make targets of this tree on another release of Debian as a new user there would: in a
# minbase root made with debootstrap from this machine's own package mirror, kept between runs,
# into which the tree's committed state is cloned afresh; under env -i, with its own X servers.
#   tools/TestInDebianRoot.sh CODENAME TARGET...
# Needs root (debootstrap, chroot and mounts); /etc/apt is only read.
set -euo pipefail
# debootstrap, chroot and mount are root's tools, which a user's PATH may leave out.
PATH=$PATH:/usr/sbin:/sbin
codename=$1
shift
[ "$(id -u)" = 0 ] || { echo "Testing on Debian $codename needs root (debootstrap, chroot, mounts): run it as root."; exit 1; }
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
cache=${METABALLS_ROOTS:-/var/cache/metaballs}
root=$cache/$codename

. "$top/tools/PrivateApt.sh"
mirror=$(DebianMirror)

started=$SECONDS
if [ ! -f "$root/.made" ]; then
  command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
  rm -rf "$root"
  mkdir -p "$cache"
  echo "Making a minbase Debian $codename root in $root from $mirror (debootstrap's output in $cache/$codename.log)"
  # A debootstrap older than the release knows no script for it; testing's is sid's.
  script=()
  [ -e "/usr/share/debootstrap/scripts/$codename" ] || script=(/usr/share/debootstrap/scripts/sid)
  debootstrap --variant=minbase "$codename" "$root" "$mirror" "${script[@]}" >"$cache/$codename.log" 2>&1 ||
    { tail -n 15 "$cache/$codename.log"; echo "debootstrap failed"; exit 1; }
  # The README's first step on a bare machine.
  chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive \
    sh -c 'apt-get update -q && apt-get install -y -q make git' >>"$cache/$codename.log" 2>&1 ||
    { tail -n 15 "$cache/$codename.log"; echo "installing make and git failed"; exit 1; }
  touch "$root/.made"
  echo "Root made in $((SECONDS - started)) s"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The machine's devices and terminals; a /tmp of the root's own, so that its X servers' sockets
# are apart from the host's.
mounted=()
cleanup() {
  local m
  for ((m = ${#mounted[@]} - 1; m >= 0; m--)); do umount -R -l "${mounted[m]}" 2>/dev/null || true; done
}
trap cleanup EXIT
mount_in() { # mount_in WHERE MOUNT-ARGUMENTS...
  mkdir -p "$root$1"
  mount "${@:2}" "$root$1"
  mounted+=("$root$1")
}
mount_in /proc -t proc proc
mount_in /sys -t sysfs sys
mount_in /dev --rbind /dev
mount --make-rslave "$root/dev"
mount_in /tmp -t tmpfs tmp

rm -rf "$root/src/metaballs"
mkdir -p "$root/src"
git clone -q --no-local "$top" "$root/src/metaballs"
echo "Debian $(cat "$root/etc/debian_version") in $root: make $* in a clone of $(git -C "$top" rev-parse --short HEAD)"
chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root TERM=dumb \
  bash -c 'cd /src/metaballs && make "$@"' make "$@"
echo "make $* on Debian $codename: $((SECONDS - started)) s"
