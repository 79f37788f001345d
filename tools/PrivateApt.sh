# Sourced by the tools that fetch Debian packages without touching /etc/apt: a private apt
# configuration in WORK, with its own lists and cache and this machine's package sources (or,
# given a SUITE, that suite of this machine's own mirror), exported as APT_CONFIG. Further
# configuration lines come on standard input.
#   PrivateApt WORK deb|deb-src [SUITE]
PrivateApt() {
  local work=$1 type=$2 suite=${3:-} f
  mkdir -p "$work/sources.list.d" "$work/lists/partial" "$work/cache/archives/partial"
  if [ -n "$suite" ]; then
    local mirror
    mirror=$(DebianMirror) || return 1
    echo "$type $mirror $suite main" >"$work/sources.list.d/$suite.list"
  else
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && sed -E "s/^Types:.*/Types: $type/" "$f" >"$work/sources.list.d/$(basename "$f")"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && sed -nE "s/^deb[[:space:]]/$type /p" "$f" >"$work/sources.list.d/$(basename "$f").list"
    done
  fi
  {
    echo "Dir::Etc::SourceList \"/dev/null\";"
    echo "Dir::Etc::SourceParts \"$work/sources.list.d\";"
    echo "Dir::State::Lists \"$work/lists\";"
    echo "Dir::Cache \"$work/cache\";"
    cat
  } >"$work/apt.conf"
  export APT_CONFIG=$work/apt.conf
}

# The Debian mirror this machine's own package sources name (not the security archive's).
DebianMirror() {
  local mirror
  mirror=$(sed -n 's/^URIs:[[:space:]]*//p' /etc/apt/sources.list.d/*.sources 2>/dev/null | tr ' ' '\n' |
    grep -v security | head -1)
  [ -n "$mirror" ] || mirror=$(sed -nE 's/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?([^[:space:]]+).*/\2/p' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | grep -v security | head -1)
  [ -n "$mirror" ] || { echo "no Debian mirror in /etc/apt" >&2; return 1; }
  echo "$mirror"
}
