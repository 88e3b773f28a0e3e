# Cross build for 64-bit Windows (x86-64) with MinGW-w64 from Debian.
#
# Needs: apt-get install g++-mingw-w64-x86-64-posix (and wine + wine64 to run).
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
