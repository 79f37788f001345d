# Sourced by the tools that fetch Debian packages without touching /etc/apt: a private apt
# configuration in WORK, with its own lists and cache and this machine's package sources,
# exported as APT_CONFIG. Further configuration lines come on standard input.
#   PrivateApt WORK deb|deb-src
PrivateApt() {
  local work=$1 type=$2 f
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed -E "s/^Types:.*/Types: $type/" "$f" >"$work/sources.list.d/$(basename "$f")"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -nE "s/^deb[[:space:]]/$type /p" "$f" >"$work/sources.list.d/$(basename "$f").list"
  done
  {
    echo "Dir::Etc::SourceList \"/dev/null\";"
    echo "Dir::Etc::SourceParts \"$work/sources.list.d\";"
    echo "Dir::State::Lists \"$work/lists\";"
    echo "Dir::Cache \"$work/cache\";"
    cat
  } >"$work/apt.conf"
  export APT_CONFIG=$work/apt.conf
}
