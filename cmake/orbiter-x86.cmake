# The simulator's x86 edition: 32-bit modules and Orbiter.exe in Visual C++'s ABI.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(ORBITER_TARGET i686-pc-windows-msvc)
set(ORBITER_MINGW i686-w64-mingw32)
set(ORBITER_DLLTOOL_MACHINE i386)
set(ORBITER_ARCH_FLAGS "-D_X86_")
include(${CMAKE_CURRENT_LIST_DIR}/orbiter-msvc-abi.cmake)
