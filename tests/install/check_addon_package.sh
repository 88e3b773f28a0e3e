#!/usr/bin/env bash
# The add-on as a player gets it: cpack's zip of a build tree, unpacked into an empty
# folder, holds exactly the add-on's files in the simulator's layout (and so does
# `cmake --install` of the component addon; the add-on authors' SDK beside it, the component
# sdk, is tests/sdk's): every texture its meshes name, the manual as HTML with its pictures;
# and every scenario of the zip runs there without a warning (the mesh checks' findings
# aside, which mesh_checks_test judges), as the older releases drive the modules
# (--interface legacy) and as the current ones do (--interface current).
#
#   check_addon_package.sh BUILD [--copy FILE]... BENCH [ARGS]...
#
# BENCH ARGS is the command that runs a scenario, with ROOT standing for the unpacked
# folder; --copy puts a file into that folder first (a stand-in Orbiter.exe, say):
#   check_addon_package.sh build build/bin/vesselbench
#   check_addon_package.sh build-orbiter-x86 --copy build-orbiter-x86/Orbiter.exe \
#     --copy build-orbiter-x86/vesselhost.dll wine ROOT/Orbiter.exe
# A BENCH that is Wine's loader (wine, wine64) runs in a Wine prefix of this check's own,
# headless and quiet.
set -euo pipefail

build=$(cd "$1" && pwd)
shift
copies=()
while [ "${1:-}" = "--copy" ]; do
  copies+=("$(cd "$(dirname "$2")" && pwd)/$(basename "$2")")
  shift 2
done
[ $# -gt 0 ] || { echo "usage: $0 BUILD [--copy FILE]... BENCH [ARGS]..." >&2; exit 2; }

tmp=$(mktemp -d)
wine_prefix=
cleanup() {
  if [ -n "$wine_prefix" ]; then wineserver -k >/dev/null 2>&1 || true; rm -rf "$wine_prefix"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

edition=$(sed -n 's/^VB_ADDON_EDITION:STRING=//p' "$build/CMakeCache.txt")
if [ -e "$build/Modules/Corvane.dll" ]; then ext=dll; else ext=so; fi
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
fixed="Config/Corvane.cfg
Config/Tessil.cfg
Doc/Corvane-Tessil-LICENSE.txt
Doc/Corvane-Tessil.html
Doc/Corvane-Tessil.md
Meshes/Corvane.msh
Meshes/Tessil.msh
Modules/Corvane.$ext
Modules/Tessil.$ext
Scenarios/Corvane and Tessil/Corvane in orbit with Tessil docked.scn
Scenarios/Corvane and Tessil/Corvane landed at Habana.scn
Scenarios/Corvane and Tessil/Tessil in orbit near Corvane.scn
Textures/KRV_Strobe_Blue.dds
Textures/KRV_Strobe_Green.dds
Textures/KRV_Strobe_Red.dds
Textures/KRV_Strobe_White.dds"
# The textures a mesh names: the lines after "TEXTURES n" at its end, paths below Textures/
# with '\' between folders ("0" is none).
mesh_textures() {
  tr -d '\r' <"$1" | awk '/^TEXTURES[ \t]/ { n = $2; next } n > 0 { n--; if ($1 != "0") print $1 }' | tr '\\' '/'
}
# The file below ROOT/Textures/ that the simulator finds for a name, letter case aside.
find_texture() {
  find "$1/Textures" -type f -ipath "$1/Textures/$2" -print -quit 2>/dev/null | sed "s|^$1/||"
}
texture_names=$(for m in "$build"/Meshes/*.msh; do mesh_textures "$m"; done | LC_ALL=C sort -u)
named_textures=
while IFS= read -r name; do
  [ -n "$name" ] || continue
  found=$(find_texture "$build" "$name")
  [ -n "$found" ] || fail "a mesh names the texture $name, which is not in $build/Textures"
  named_textures+="$found"$'\n'
done <<<"$texture_names"
pictures=$(cd "$source_dir/docs" && find Corvane-Tessil -name '*.png' | sed 's|^|Doc/|')
[ -n "$pictures" ] || fail "no pictures for the manual in $source_dir/docs/Corvane-Tessil"
expected=$(printf '%s\n%s\n%s\n' "$fixed" "$pictures" "$named_textures" | sed '/^$/d' | LC_ALL=C sort -u)
files_below() { (cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# cmake --install of the add-on lays out the same files as the zip.
cmake --install "$build" --prefix "$tmp/installed" --component addon >/dev/null
[ "$(files_below "$tmp/installed")" = "$expected" ] ||
  fail "cmake --install put other files: $(diff <(echo "$expected") <(files_below "$tmp/installed") || true)"

(cd "$build" && cpack -G ZIP -B "$tmp/packages" >/dev/null)
zips=("$tmp"/packages/*.zip)
[ ${#zips[@]} -eq 1 ] || fail "cpack made ${#zips[@]} zip files"
zip_name=$(basename "${zips[0]}")
[[ $zip_name =~ ^Corvane-Tessil-[0-9]+(\.[0-9]+)*-$edition\.zip$ ]] || fail "the zip is named $zip_name"

mkdir "$tmp/root"
(cd "$tmp/root" && cmake -E tar xf "${zips[0]}")
[ "$(files_below "$tmp/root")" = "$expected" ] ||
  fail "$zip_name holds other files: $(diff <(echo "$expected") <(files_below "$tmp/root") || true)"
# The class files, meshes, textures and Windows modules are the build tree's own (the files
# the other checks of that tree looked at), byte for byte; the install takes the build
# tree's run path out of a Linux module.
while IFS= read -r f; do
  case $f in Modules/*.dll | Config/* | Meshes/* | Textures/*)
    cmp -s "$tmp/root/$f" "$build/$f" || fail "$zip_name: $f is not the build tree's $f" ;;
  esac
done <<<"$expected"
echo "$zip_name: the add-on's $(echo "$expected" | wc -l) files, laid out as the simulator's folder"

# Every texture the zip's meshes name is in its Textures/, and the manual's pages show
# pictures that are in its Doc/.
n=0
while IFS= read -r name; do
  [ -n "$name" ] || continue
  [ -n "$(find_texture "$tmp/root" "$name")" ] || fail "$zip_name: a mesh names the texture $name, which is not in Textures/"
  n=$((n + 1))
done < <(for m in "$tmp"/root/Meshes/*.msh; do mesh_textures "$m"; done | LC_ALL=C sort -u)
echo "$zip_name: the meshes name $n textures, every one in Textures/"
html="$tmp/root/Doc/Corvane-Tessil.html"
grep -q '<title>Corvane and Tessil</title>' "$html" || fail "$zip_name: Doc/Corvane-Tessil.html is not the manual"
images=$(grep -o '<img src="[^"]*"' "$html" | sed 's/^<img src="//; s/"$//')
[ -n "$images" ] || fail "$zip_name: the manual shows no picture"
while IFS= read -r img; do
  [ -f "$tmp/root/Doc/$img" ] || fail "$zip_name: the manual shows $img, which is not in Doc/"
done <<<"$images"
echo "$zip_name: the manual as HTML, with its $(echo "$images" | wc -l) pictures"

for f in "${copies[@]}"; do cp "$f" "$tmp/root/"; done
bench=()
for a in "$@"; do
  if [[ $a != *ROOT* && $a == */* && -e $a ]]; then a=$(cd "$(dirname "$a")" && pwd)/$(basename "$a"); fi
  bench+=("${a//ROOT/$tmp/root}")
done

if [[ $(basename "${bench[0]}") == wine* ]]; then
  wine_prefix=$(mktemp -d "${TMPDIR:-/tmp}/addon-wine.XXXXXX")
  # A 64-bit prefix runs both editions; one with only the 32-bit loader needs a 32-bit one.
  if [ -x /usr/lib/wine/wine64 ]; then WINEARCH=win64; else WINEARCH=win32; fi
  export WINEPREFIX=$wine_prefix WINEARCH WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY
  # One server for every run, so that no run meets a server that is shutting down.
  wineserver -p >/dev/null 2>&1
  "${bench[0]}" wineboot --init </dev/null >/dev/null 2>&1 || true
fi

mesh_finding='^vesselbench: warning: class [^ :]+: mesh [0-9]+ \([^)]*\): '
while IFS= read -r -d '' scn; do
  for interface in legacy current; do
    name="$(basename "$scn") (--interface $interface)"
    set +e
    (cd "$tmp" && "${bench[@]}" run "$scn" --root "$tmp/root" --interface $interface --frames 50 --quiet \
       --save "$tmp/saved.scn") </dev/null >"$tmp/out" 2>"$tmp/err"
    status=$?
    set -e
    [ $status -eq 0 ] || fail "$name: exit status $status: $(cat "$tmp/err")"
    # the mesh checks' findings are mesh_checks_test's to judge; any other warning fails
    findings=$(grep -c -E "$mesh_finding" "$tmp/err" || true)
    grep -v -E "$mesh_finding" "$tmp/err" >"$tmp/other" || true
    [ ! -s "$tmp/other" ] || fail "$name: $(cat "$tmp/other")"
    if [ "$findings" -gt 0 ]; then
      echo "$name: runs without a warning besides $findings findings of the mesh checks"
    else
      echo "$name: runs without a warning"
    fi
  done
done < <(find "$tmp/root/Scenarios" -name '*.scn' -print0 | sort -z)

echo "every scenario of $zip_name runs without a warning"
