#!/usr/bin/env bash
# The add-on authors' SDK as an author meets it. `cmake --install` of a build tree puts in the
# add-on's files and the SDK's, and nothing else; the headers compile as they are installed,
# the simulator's header under both spellings; the sample module in examples/ builds out of
# tree against the installed package, both through find_package and through pkg-config, and
# exports its two callbacks only; its two scenarios, the hop and the glide, run on the
# installed bench with their events, from the module's build folder and, once the module is
# installed there too, from the prefix itself; all three runs of each write the same journal
# and saved scenario.
#
#   check_sdk_example.sh BUILD
set -euo pipefail

build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cxx=$(cache CMAKE_CXX_COMPILER)
generator=$(cache CMAKE_GENERATOR)
config=$(cache CMAKE_BUILD_TYPE)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"  # scenario names are looked for here first: nothing of the caller's is found
fail() { echo "FAIL: $*" >&2; exit 1; }
files_below() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake --install "$build" --prefix "$tmp/addon" --component addon >/dev/null
sdk="bin/vesselbench
include/Orbitersdk.h
include/orbitersdk.h
include/vesselbench/atmosphere.h
include/vesselbench/error.h
include/vesselbench/events.h
include/vesselbench/export.h
include/vesselbench/journal.h
include/vesselbench/mesh_checks.h
include/vesselbench/scenario.h
include/vesselbench/simulation.h
include/vesselbench/state.h
include/vesselbench/warnings.h
lib/cmake/vesselbench/VesselbenchModule.cmake
lib/cmake/vesselbench/module_exports.map
lib/cmake/vesselbench/vesselbench-targets-$(echo "${config:-noconfig}" | tr A-Z a-z).cmake
lib/cmake/vesselbench/vesselbench-targets.cmake
lib/cmake/vesselbench/vesselbenchConfig.cmake
lib/cmake/vesselbench/vesselbenchConfigVersion.cmake
lib/libvesselhost.so
lib/pkgconfig/vesselbench.pc"
expected=$(printf '%s\n%s\n' "$(files_below "$tmp/addon")" "$sdk" | LC_ALL=C sort)
[ "$(files_below "$prefix")" = "$expected" ] ||
  fail "cmake --install put other files: $(diff <(echo "$expected") <(files_below "$prefix") || true)"
echo "cmake --install: the add-on's $(files_below "$tmp/addon" | wc -l) files and the SDK's $(echo "$sdk" | wc -l)"

# Each header compiles on its own from the install, so none needs a file left behind.
while IFS= read -r header; do
  echo "#include <${header#include/}>" >"$tmp/one.cpp"
  "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra -Werror -I "$prefix/include" "$tmp/one.cpp" ||
    fail "$header does not compile on its own from the install"
done < <(echo "$sdk" | grep '^include/')
grep -q '#include "Orbitersdk.h"' "$prefix/include/orbitersdk.h" || fail "orbitersdk.h does not include Orbitersdk.h"
echo "the installed headers compile on their own, orbitersdk.h as Orbitersdk.h"

# find_package: the example's CMake project, with the warnings this project builds with.
cmake -S "$source_dir/examples" -B "$tmp/pipit" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Wshadow -Werror" >"$tmp/log" 2>&1 ||
  fail "configuring examples/ against the install: $(cat "$tmp/log")"
cmake --build "$tmp/pipit" >"$tmp/log" 2>&1 || fail "building examples/: $(cat "$tmp/log")"
exports=$(nm -D --defined-only "$tmp/pipit/Modules/Pipit.so" | sed 's/.* //' | LC_ALL=C sort |
  tr '\n' ' ' | sed 's/ $//')
[ "$exports" = "ovcExit ovcInit" ] || fail "Pipit.so exports $exports; expected ovcExit and ovcInit only"
echo "find_package: examples/ builds Modules/Pipit.so, exporting $exports"

# The example's own tests run the hop and the glide on the installed bench with the build
# folder as root; a warning fails them, but the one that the landed Pipit lifting off gives.
(cd "$tmp/pipit" && ctest --output-on-failure) >"$tmp/log" 2>&1 || fail "the example's ctest: $(cat "$tmp/log")"
check() { grep -q -F "$2" "$1" || fail "$(basename "$1") has no line with $2"; }
check_re() { grep -q -E "$2" "$1" || fail "$(basename "$1") has no line matching $2"; }
# The set-up: the hull's airfoil with its row as context, the elevator with its animation 0,
# the cargo hook. H
# taken, the hover engines held at their level every frame from then on, and the hold saved.
hop=$tmp/pipit/hop.journal
check "$hop" '{"frame":0,"vessel":"Pipit-1","dir":"call","fn":"CreateAirfoil3","args":[0,[0,0,0],"function","context",4,9.5,1.9],"ret":"airfoil:1"}'
check "$hop" '{"frame":0,"vessel":"Pipit-1","dir":"call","fn":"CreateControlSurface3","args":[0,0.9,1.2,[0,0.45,-2.7],0,0.5,0],"ret":"ctrlsurf:1"}'
check "$hop" '{"frame":0,"vessel":"Pipit-1","dir":"call","fn":"CreateAttachment","args":[false,[0,-0.5,0],[0,-1,0],[0,0,1],"PIPHOOK",false],"ret":"attachment:1"}'
check "$hop" '"frame":11,"vessel":"Pipit-1","dir":"callback","fn":"clbkConsumeBufferedKey","args":[35,true,[35]],"ret":1}'
check "$hop" '{"frame":100,"vessel":"Pipit-1","dir":"call","fn":"SetThrusterLevel","args":["thruster:3",0.92]}'
check "$tmp/pipit/hop-saved.scn" '  HOVERHOLD 1'
# Landed throughout, the hop asks no coefficient function.
! grep -q -F '"fn":"AirfoilCoeffFuncEx"' "$hop" || fail "the landed hop asks a coefficient function"
# The glide: both functions asked from the first frame, G taken and the elevator set toward
# the gliding angle, the hull's lift coefficient at 4 degrees on the line below the stall.
glide=$tmp/pipit/glide.journal
check_re "$glide" '^\{"frame":1,"vessel":"Pipit-1","dir":"callback","fn":"AirfoilCoeffFuncEx","args":\["airfoil:2",0,'
check "$glide" '{"frame":11,"vessel":"Pipit-1","dir":"callback","fn":"clbkConsumeBufferedKey","args":[34,true,[34]],"ret":1}'
check "$glide" '{"frame":11,"vessel":"Pipit-1","dir":"call","fn":"SetControlSurfaceLevel","args":[0,0.6981317007977318,false]}'
check_re "$glide" '^\{"frame":31,.*"fn":"AirfoilCoeffFuncEx","args":\["airfoil:1",0.06981317007977318,.*"ret":\[0.15358897417550102,'
# a script's question through clbkGeneric: nothing hangs from the hook
check "$glide" '{"frame":121,"vessel":"Pipit-1","dir":"callback","fn":"clbkGeneric","args":[4096,0,null],"ret":0}'
echo "the hop and the glide run on the installed bench without a warning but the hop's take-off, and their journals show the airfoils, the elevator, the hook and clbkGeneric"

# pkg-config: the same sources by hand, into a root folder of their own.
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
root=$tmp/by-hand
mkdir -p "$root/Modules"
cp -r "$tmp/pipit/Config" "$tmp/pipit/Meshes" "$tmp/pipit/Scenarios" "$root/"
# shellcheck disable=SC2046
"$cxx" -std=c++17 -O2 -Wall -Wextra -Werror -shared -fPIC -fvisibility=hidden -o "$root/Modules/Pipit.so" \
  "$source_dir/examples/pipit.cpp" "$source_dir/examples/pipit_aero.cpp" "$source_dir/examples/module.cpp" \
  $(pkg-config --cflags --libs vesselbench) \
  -Wl,--version-script="$(pkg-config --variable=module_exports vesselbench)" -Wl,--no-undefined ||
  fail "building examples/ with pkg-config's flags"
bench=$(pkg-config --variable=vesselbench vesselbench)
[ "$(cd "$(dirname "$bench")" && pwd)" = "$prefix/bin" ] || fail "pkg-config names $bench as the bench"
take_off="vesselbench: warning: vessel Pipit-1: landed (STATUS Landed Earth), it would take off at 0.220 s \
(frame 11) in the simulator: thruster:2 gives 16000 N at level 0.92; the bench keeps it on the ground"
# run_flight SCENARIO NAME FRAMES WARNING [ARGS...]: the scenario with examples/NAME.events, to
# the journal and save of the CMake build's test, with WARNING the only text on standard error
run_flight() {
  local scenario=$1 name=$2 frames=$3 warning=$4
  shift 4
  "$bench" run "$scenario" --interface current --events "$source_dir/examples/$name.events" --frames "$frames" \
    --quiet --journal "$tmp/journal" --save "$tmp/saved.scn" "$@" >/dev/null 2>"$tmp/err" ||
    fail "the $name ($*): $(cat "$tmp/err")"
  [ "$(cat "$tmp/err")" = "$warning" ] || fail "the $name ($*): $(cat "$tmp/err")"
  cmp -s "$tmp/journal" "$tmp/pipit/$name.journal" || fail "the $name ($*) writes another journal than the CMake build's"
  cmp -s "$tmp/saved.scn" "$tmp/pipit/$name-saved.scn" || fail "the $name ($*) saves another scenario than the CMake build's"
}
# the hop's one warning: the hover engines would lift the landed Pipit off the pad
run_both() { run_flight Pipit/Hop hop 100 "$take_off" "$@" && run_flight Pipit/Glide glide 150 "" "$@"; }
run_both --root "$root"
echo "pkg-config: the module built by hand runs the hop and the glide to the same journals and saves"

# Installed into the prefix, the module runs from there, the bench's own root.
cmake --install "$tmp/pipit" --prefix "$prefix" >/dev/null
run_both
echo "installed beside the add-on, the module runs the hop and the glide from the prefix alike"
