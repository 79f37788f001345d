#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt's own words in LOG; where neither root
# nor sudo can, says what to run as root.
#   tools/InstallMissing.sh LOG PACKAGE...
# A PACKAGE is a name; "a|b", the first of them that this release has (any of them installed
# will do); or "name?", only where this release has it. apt is asked, not a list per release.
set -u
log=$1
shift

installed() { dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q '^install ok installed'; }
available() { apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'; }

# Sets missing (what to install) and unknown (what apt does not offer).
resolve() {
  local want name choice
  missing=() unknown=()
  for want in "$@"; do
    case $want in
    *'?')
      name=${want%'?'}
      installed "$name" || ! available "$name" || missing+=("$name")
      ;;
    *'|'*)
      choice=""
      for name in ${want//|/ }; do
        installed "$name" && { choice=installed; break; }
      done
      if [ -z "$choice" ]; then
        for name in ${want//|/ }; do
          available "$name" && { choice=$name; break; }
        done
        case $choice in '') unknown+=("$want") ;; *) missing+=("$choice") ;; esac
      fi
      ;;
    *)
      installed "$want" || missing+=("$want")
      ;;
    esac
  done
}

resolve "$@"
# A fresh machine may have no package lists yet: an optional package is looked for once apt
# knows the release.
if [ ${#missing[@]} = 0 ] && [ ${#unknown[@]} = 0 ]; then
  ls /var/lib/apt/lists/*_Packages >/dev/null 2>&1 || ! printf '%s\n' "$@" | grep -q '?$' || exit 0
fi

# Root runs apt-get itself, anyone else through sudo. sudo resets the environment, so the
# variable that keeps apt from asking questions goes in through env.
sudo=()
if [ "$(id -u)" != 0 ]; then
  if ! { command -v sudo >/dev/null && sudo -v; }; then
    echo "Installing Debian packages needs root, and sudo is missing or refused. As root, run:"
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]} ${unknown[*]}"
    echo "then make again."
    exit 1
  fi
  sudo=(sudo)
fi
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get)
mkdir -p "$(dirname "$log")"
"${apt[@]}" update >>"$log" 2>&1 || { tail -n 15 "$log"; echo "apt-get update failed: its whole output is in $log"; exit 1; }
resolve "$@"
if [ ${#unknown[@]} != 0 ]; then
  echo "This release of Debian has none of: ${unknown[*]}"
  exit 1
fi
[ ${#missing[@]} = 0 ] && exit 0
echo "Installing ${#missing[@]} Debian packages (apt's output in $log): ${missing[*]}"
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1; then
  tail -n 15 "$log"
  echo "apt-get failed: its whole output is in $log"
  exit 1
fi
