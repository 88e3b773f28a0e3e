# Cross build for 32-bit Windows (i686) with MinGW-w64 from Debian.
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake
#
# Needs: apt-get install g++-mingw-w64-i686-posix (and wine + wine32 to run).
set(CMAKE_SYSTEM_PROCESSOR x86)
set(MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
