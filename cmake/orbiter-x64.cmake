# The simulator's x64 edition: 64-bit modules and Orbiter.exe in Visual C++'s ABI.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(ORBITER_TARGET x86_64-pc-windows-msvc)
set(ORBITER_MINGW x86_64-w64-mingw32)
set(ORBITER_DLLTOOL_MACHINE i386:x86-64)
set(ORBITER_ARCH_FLAGS "-D_AMD64_")
include(${CMAKE_CURRENT_LIST_DIR}/orbiter-msvc-abi.cmake)
