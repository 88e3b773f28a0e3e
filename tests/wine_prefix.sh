# Sourced by the Windows checks. start_wine_prefix ARCH (win32 or win64): a Wine prefix of
# the run's own, headless and quiet, with one persistent server, removed with everything in
# it when the script exits; $out is a folder for the run's files inside it.
start_wine_prefix() {
  export WINEPREFIX
  WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/vesselbench-$1.XXXXXX")
  export WINEARCH=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  export TMPDIR=$WINEPREFIX/tmp
  mkdir -p "$TMPDIR"
  unset DISPLAY WAYLAND_DISPLAY
  out=$(mktemp -d "$TMPDIR/out.XXXXXX")
  trap 'wineserver -k >/dev/null 2>&1; rm -rf "$WINEPREFIX"' EXIT
  wineserver -p >/dev/null 2>&1
  wineboot --init </dev/null >/dev/null 2>&1
}
