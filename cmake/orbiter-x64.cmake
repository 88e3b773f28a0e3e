# The simulator's x64 edition: 64-bit modules and Orbiter.exe in Visual C++'s ABI.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ORBITER_TARGET x86_64-pc-windows-msvc)
set(ORBITER_MINGW x86_64-w64-mingw32)
set(ORBITER_DLLTOOL_MACHINE i386:x86-64)
# clang has __int128 here, and libstdc++'s headers expect the name that g++ gives it.
set(ORBITER_ARCH_FLAGS "-D_AMD64_ -D__GLIBCXX_TYPE_INT_N_0=__int128 -D__GLIBCXX_BITSIZE_INT_N_0=128")
include(${CMAKE_CURRENT_LIST_DIR}/orbiter-msvc-abi.cmake)
