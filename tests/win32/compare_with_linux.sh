#!/usr/bin/env bash
# Checks the 32-bit Windows build against the Linux build: each module DLL is a PE32
# library for the 80386 that exports exactly the seven vessel callbacks and imports only
# from the bench and the system; and the bench, run under Wine, writes the same journal
# and the same saved scenario, byte for byte, as the Linux bench, driving the modules
# both as the older releases do and as the current ones do.
#
# usage: compare_with_linux.sh LINUX_BUILD WIN32_BUILD
set -u
if [ $# -ne 2 ]; then
  echo "usage: $0 LINUX_BUILD WIN32_BUILD" >&2
  exit 2
fi
linux=$(cd "$1" && pwd) || exit 2
win=$(cd "$2" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
passed=0
failed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

exports="ovcConsumeBufferedKey ovcExit ovcInit ovcLoadStateEx ovcSaveState ovcSetClassCaps ovcTimestep"
imports="KERNEL32.dll msvcrt.dll vesselhost.dll"
for module in Corvane Tessil; do
  dll=$win/Modules/$module.dll
  if [ ! -f "$dll" ]; then
    fail "$dll is missing"
    continue
  fi
  kind=$(file -b "$dll")
  case "$kind" in
    "PE32 executable (DLL)"*"Intel 80386"*) pass "$module.dll is a PE32 DLL for the 80386" ;;
    *) fail "$module.dll is $kind" ;;
  esac
  table=$(i686-w64-mingw32-objdump -p "$dll")
  names=$(printf '%s\n' "$table" | awk '/\[Ordinal\/Name Pointer\] Table/ { on = 1; next }
                                         on && NF == 0 { on = 0 }
                                         on { print $NF }' | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$names" = "$exports" ]; then pass "$module.dll exports exactly: $names"; else fail "$module.dll exports: $names"; fi
  used=$(printf '%s\n' "$table" | awk '/DLL Name:/ { print $3 }' | sort | tr '\n' ' ' | sed 's/ $//')
  if [ "$used" = "$imports" ]; then pass "$module.dll imports only: $used"; else fail "$module.dll imports: $used"; fi
done

# A Wine prefix of this run's own, headless and quiet.
. "$here/../wine_prefix.sh"
start_wine_prefix win32

# run_both NAME ARGS...: the same run on both builds, then the files compared.
run_both() {
  local name=$1
  shift
  "$linux/bin/vesselbench" run "$@" --journal "$out/$name-linux.jsonl" --save "$out/$name-linux.scn" \
    </dev/null >"$out/$name-linux.out" 2>&1
  local linux_rc=$?
  wine "$win/bin/vesselbench.exe" run "$@" --journal "$out/$name-win32.jsonl" --save "$out/$name-win32.scn" \
    </dev/null >"$out/$name-win32.out" 2>&1
  local win_rc=$?
  if [ $linux_rc -ne 0 ] || [ $win_rc -ne 0 ]; then
    fail "$name: exit status $linux_rc on Linux, $win_rc under Wine"
    sed 's/^/  linux: /' "$out/$name-linux.out" | tail -n 5
    sed 's/^/  win32: /' "$out/$name-win32.out" | tail -n 5
    return
  fi
  local what
  for what in jsonl scn; do
    if cmp -s "$out/$name-linux.$what" "$out/$name-win32.$what"; then
      pass "$name: the .$what files are identical ($(wc -l <"$out/$name-linux.$what") lines)"
    else
      fail "$name: the .$what files differ"
      diff "$out/$name-linux.$what" "$out/$name-win32.$what" | head -n 10
    fi
  done
}

for interface in legacy current; do
  run_both "demo-$interface" --interface "$interface"
  run_both "docked-$interface" docked.scn --frames 400 --events "$here/docked.events" --interface "$interface"
done

# stopped_both HOW: a run that cannot finish (standard output closed) or is stopped (by
# SIGINT or SIGTERM once its two temporary files exist) ends with the same exit status on
# both builds, leaves its saved scenario as it was, writes no plot and no temporary file.
# The runs are started as jobs of their own (set -m), so that SIGINT is not ignored.
stopped_both() {
  local how=$1 build statuses=""
  for build in linux win32; do
    local dir=$out/stopped-$how-$build
    mkdir -p "$dir"
    echo old >"$dir/out.scn"
    local bench=("$linux/bin/vesselbench")
    [ $build = win32 ] && bench=(wine "$win/bin/vesselbench.exe")
    local args=(run --root "$linux" --frames 100000000 --quiet --save "$dir/out.scn" --plot "$dir/p.svg")
    [ $build = win32 ] && args[2]=$win
    local status
    if [ "$how" = stdout-closed ]; then
      "${bench[@]}" "${args[@]}" --frames 2 </dev/null >&- 2>"$dir/err"
      status=$?
    else
      # A signal ignored when the bench starts stays ignored, and this script may have been
      # started with SIGINT ignored (as a background job is): the run gets both by default.
      set -m
      env --default-signal=INT,TERM "${bench[@]}" "${args[@]}" </dev/null >/dev/null 2>"$dir/err" &
      local pid=$! tries=0
      set +m
      while [ "$(find "$dir" -name '*.tmp' | wc -l)" -lt 2 ] && [ $tries -lt 300 ]; do
        sleep 0.1
        tries=$((tries + 1))
      done
      kill -"$how" $pid
      wait $pid
      status=$?
    fi
    statuses="$statuses $status"
    if [ "$(cat "$dir/out.scn")" != old ] || [ -e "$dir/p.svg" ] || [ -n "$(find "$dir" -name '*.tmp')" ]; then
      fail "$how: $build left $(ls -A "$dir" | tr '\n' ' ')"
      return
    fi
  done
  set -- $statuses
  if [ "$1" = "$2" ]; then
    pass "$how: exit status $1 on both, no output put in place and no temporary file left"
  else
    fail "$how: exit status $1 on Linux, $2 under Wine"
  fi
}

for how in stdout-closed INT TERM; do
  stopped_both $how
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
