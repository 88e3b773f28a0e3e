#!/usr/bin/env bash
# Checks the files a player puts into the simulator, as the orbiter-x86 and orbiter-x64
# presets build them, against the Linux build:
#   - each module DLL is a PE32 (x86) or PE32+ (x64) DLL that exports exactly the seven
#     vessel callbacks and imports only from Orbiter.exe, KERNEL32.dll and the Visual C++
#     2015-2022 runtime (vcruntime140.dll, the universal C runtime);
#   - the stand-in Orbiter.exe exports every function of our header (the list the build
#     made from it, imports/Orbiter.def; as an exported class, it also exports the
#     members the compiler defines, such as the assignments), and every name a module
#     imports from Orbiter.exe;
#   - the header gives, under the names of the simulator's own SDK, what the simulator's
#     simpler stock vessels import from Orbiter.exe (stock_imports_EDITION.txt);
#   - the stand-in, run under Wine with the modules of its own root, writes the same
#     journal and the same saved scenario, byte for byte, as the Linux bench, through
#     both interfaces.
#
# usage: compare_with_linux.sh LINUX_BUILD EDITION ORBITER_BUILD [EDITION ORBITER_BUILD]
#        EDITION is x86 or x64
set -u
if [ $# -lt 3 ] || [ $(($# % 2)) -ne 1 ]; then
  echo "usage: $0 LINUX_BUILD EDITION ORBITER_BUILD [EDITION ORBITER_BUILD]" >&2
  exit 2
fi
linux=$(cd "$1" && pwd) || exit 2
shift
here=$(cd "$(dirname "$0")" && pwd)
tests=$(dirname "$here")
readobj=$(command -v llvm-readobj-14 || command -v llvm-readobj) || {
  echo "$0: llvm-readobj is missing (apt-get install llvm)" >&2
  exit 2
}
objdump=$(command -v llvm-objdump-14 || command -v llvm-objdump) || {
  echo "$0: llvm-objdump is missing (apt-get install llvm)" >&2
  exit 2
}
passed=0
failed=0
pass() { echo "ok: $1"; passed=$((passed + 1)); }
fail() { echo "FAILED: $1"; failed=$((failed + 1)); }

# words LIST: the words of LIST sorted, one line, blank-separated.
words() { tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ' | sed 's/ $//'; }

# exports FILE: the names of its export table; imports FILE: the DLLs it imports from;
# imported FILE DLL: the names it imports from DLL.
exports() { "$readobj" --coff-exports "$1" | awk '$1 == "Name:" { print $2 }' | words; }
imports() { "$readobj" --coff-imports "$1" | awk '$1 == "Name:" { print $2 }' | words; }
imported() {
  "$readobj" --coff-imports "$1" | awk -v dll="$2" '$1 == "Name:" { on = ($2 == dll) }
                                                    on && $1 == "Symbol:" { print $2 }' | words
}

callbacks="ovcConsumeBufferedKey ovcExit ovcInit ovcLoadStateEx ovcSaveState ovcSetClassCaps ovcTimestep"
allowed=" Orbiter.exe KERNEL32.dll vcruntime140.dll ucrtbase.dll "

check_files() {
  local edition=$1 root=$2 dll_kind exe_kind
  case $edition in
    x86) dll_kind="PE32 executable (DLL)*Intel 80386*" exe_kind="PE32 executable (console) Intel 80386*" ;;
    x64) dll_kind="PE32+ executable (DLL)*x86-64*" exe_kind="PE32+ executable (console) x86-64*" ;;
  esac
  local exe=$root/Orbiter.exe
  if [ ! -f "$exe" ]; then
    fail "$edition: $exe is missing"
    return
  fi
  local kind
  kind=$(file -b "$exe")
  # shellcheck disable=SC2053
  if [[ $kind == $exe_kind ]]; then pass "$edition: Orbiter.exe is $kind"; else fail "$edition: Orbiter.exe is $kind"; fi
  local offered
  offered=$(exports "$exe")
  local declared missing
  declared=$(sed -n '/^EXPORTS$/,$p' "$root/imports/Orbiter.def" | sed 1d | words)
  missing=$(comm -23 <(tr ' ' '\n' <<<"$declared") <(tr ' ' '\n' <<<"$offered") | words)
  if [ -n "$declared" ] && [ -z "$missing" ]; then
    pass "$edition: Orbiter.exe exports all $(wc -w <<<"$declared") functions of Orbitersdk.h"
  else
    fail "$edition: Orbiter.exe does not export: ${missing:-(the list of the header is empty)}"
  fi
  # What the simulator's own SDK gives the simpler stock vessels, our header must give under
  # the same names.
  local stock
  stock=$(grep -v '^#' "$here/stock_imports_$edition.txt" | words)
  missing=$(comm -23 <(tr ' ' '\n' <<<"$stock") <(tr ' ' '\n' <<<"$declared") | words)
  if [ -n "$stock" ] && [ -z "$missing" ]; then
    pass "$edition: Orbitersdk.h gives the $(wc -w <<<"$stock") names the stock vessels import under the SDK's names"
  else
    fail "$edition: Orbitersdk.h does not give, under the SDK's names: ${missing:-(the list is empty)}"
  fi
  local module dll
  for module in Corvane Tessil; do
    dll=$root/Modules/$module.dll
    if [ ! -f "$dll" ]; then
      fail "$edition: $dll is missing"
      continue
    fi
    kind=$(file -b "$dll")
    # shellcheck disable=SC2053
    if [[ $kind == $dll_kind ]]; then pass "$edition: $module.dll is $kind"; else fail "$edition: $module.dll is $kind"; fi
    local names
    names=$(exports "$dll")
    if [ "$names" = "$callbacks" ]; then pass "$edition: $module.dll exports exactly: $names"; else fail "$edition: $module.dll exports: $names"; fi
    local used stray="" d
    used=$(imports "$dll")
    for d in $used; do
      [[ $allowed == *" $d "* ]] || stray="$stray $d"
    done
    if [ -z "$stray" ] && [[ " $used " == *" Orbiter.exe "* ]]; then
      pass "$edition: $module.dll imports only: $used"
    else
      fail "$edition: $module.dll imports: $used"
    fi
    # The entry point is DllMain itself, with no C runtime start-up code before it, so
    # nothing would construct a module-wide object that needs a constructor.
    local objects initialised=""
    objects=$(find "$root/$(tr '[:upper:]' '[:lower:]' <<<"$module")" -name '*.obj')
    for o in $objects; do
      "$objdump" -h "$o" | grep -q '\.CRT\$XC' && initialised="$initialised $(basename "$o")"
    done
    if [ -n "$objects" ] && [ -z "$initialised" ]; then
      pass "$edition: $module.dll has no module-wide object that needs a constructor"
    else
      fail "$edition: $module.dll needs static constructors, which its entry point does not run:${initialised:- no objects found}"
    fi
    local wanted
    wanted=$(imported "$dll" Orbiter.exe)
    missing=$(comm -23 <(tr ' ' '\n' <<<"$wanted") <(tr ' ' '\n' <<<"$offered") | words)
    if [ -n "$wanted" ] && [ -z "$missing" ]; then
      pass "$edition: Orbiter.exe exports the $(wc -w <<<"$wanted") names $module.dll imports from it"
    else
      fail "$edition: $module.dll imports from Orbiter.exe what it does not export: ${missing:-nothing at all}"
    fi
  done
}

# A Wine prefix of this run's own, 64-bit (it runs both editions), headless and quiet.
. "$here/../wine_prefix.sh"
start_wine_prefix win64

# run_both EDITION ROOT NAME ARGS...: the same run on Linux and through the stand-in, then
# the files compared. The Linux runs are made once per name.
run_both() {
  local edition=$1 root=$2 name=$3
  shift 3
  if [ ! -f "$out/$name-linux.jsonl" ]; then
    "$linux/bin/vesselbench" run "$@" --journal "$out/$name-linux.jsonl" --save "$out/$name-linux.scn" \
      </dev/null >"$out/$name-linux.out" 2>&1 || {
      fail "$name: exit status $? on Linux"
      sed 's/^/  linux: /' "$out/$name-linux.out" | tail -n 5
      rm -f "$out/$name-linux.jsonl"
      return
    }
  fi
  local run=$name-$edition
  wine "$root/Orbiter.exe" run "$@" --journal "$out/$run.jsonl" --save "$out/$run.scn" \
    </dev/null >"$out/$run.out" 2>&1
  local rc=$?
  if [ $rc -ne 0 ]; then
    fail "$run: exit status $rc under Wine"
    sed 's/^/  wine: /' "$out/$run.out" | tail -n 5
    return
  fi
  local what
  for what in jsonl scn; do
    if cmp -s "$out/$name-linux.$what" "$out/$run.$what"; then
      pass "$run: the .$what files are identical ($(wc -l <"$out/$run.$what") lines)"
    else
      fail "$run: the .$what files differ"
      diff "$out/$name-linux.$what" "$out/$run.$what" | head -n 10
    fi
  done
}

while [ $# -ge 2 ]; do
  edition=$1
  root=$(cd "$2" && pwd) || exit 2
  shift 2
  case $edition in
    x86 | x64) ;;
    *) echo "$0: unknown edition $edition (x86 or x64)" >&2; exit 2 ;;
  esac
  check_files "$edition" "$root"
  for interface in legacy current; do
    run_both "$edition" "$root" "demo-$interface" --interface "$interface"
    run_both "$edition" "$root" "docked-$interface" docked.scn --interface "$interface" --frames 400 \
      --events "$tests/win32/docked.events"
    run_both "$edition" "$root" "keys-$interface" corvane.scn --interface "$interface" --frames 60 \
      --events "$tests/golden/keys.events"
  done
done

echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
