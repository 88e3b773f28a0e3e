# Cross build of the vessel modules in the flight simulator's own C++ ABI, Visual C++'s,
# with Debian's clang, lld and llvm and MinGW-w64's C headers; included by
# orbiter-x86.cmake and orbiter-x64.cmake, which set ORBITER_TARGET, ORBITER_MINGW and
# ORBITER_DLLTOOL_MACHINE first.
#
# The modules use only the header-only parts of MinGW's libstdc++ (no compiled part of it
# can be linked into this ABI) and import the C runtime that every Windows with the
# simulator's current release has: vcruntime140.dll and the universal C runtime,
# ucrtbase.dll. The few things the static part of the Visual C++ runtime would otherwise
# add to a module come from vessel_common/msvc_runtime.cpp.
#
# Needs: apt-get install clang lld llvm mingw-w64-common mingw-w64-i686-dev mingw-w64-x86-64-dev
#        g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix (for the bench behind Orbiter.exe)

set(CMAKE_SYSTEM_NAME Windows)
set(VB_ORBITER_ABI ON CACHE INTERNAL "Modules and Orbiter.exe in Visual C++'s ABI")

find_program(ORBITER_CLANG NAMES clang++-14 clang++ REQUIRED)
find_program(ORBITER_LLD_LINK NAMES lld-link-14 lld-link REQUIRED)
find_program(ORBITER_DLLTOOL NAMES llvm-dlltool-14 llvm-dlltool REQUIRED)
find_program(ORBITER_NM NAMES llvm-nm-14 llvm-nm REQUIRED)
set(CMAKE_CXX_COMPILER ${ORBITER_CLANG})
set(CMAKE_CXX_COMPILER_TARGET ${ORBITER_TARGET})
set(CMAKE_LINKER ${ORBITER_LLD_LINK})

# No C runtime library to link a test program against: CMake's checks build a static library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# The runtime is chosen below, not by CMake's /MD flags and their default libraries.
set(CMAKE_MSVC_RUNTIME_LIBRARY "")

set(ORBITER_GXX_INCLUDE /usr/lib/gcc/${ORBITER_MINGW}/12-posix/include/c++)
if(NOT EXISTS ${ORBITER_GXX_INCLUDE})
  set(ORBITER_GXX_INCLUDE /usr/lib/gcc/${ORBITER_MINGW}/12-win32/include/c++)
endif()

# SSE2 doubles throughout, so the numbers are the Linux bench's to the last bit. No
# run-time type information: nothing asks for it, and its records would import the
# runtime's type_info virtual table as data.
set(CMAKE_CXX_FLAGS_INIT
  "-fno-rtti -ffunction-sections -fdata-sections -nostdinc++ -isystem ${ORBITER_GXX_INCLUDE} -isystem ${ORBITER_GXX_INCLUDE}/${ORBITER_MINGW} -isystem ${ORBITER_GXX_INCLUDE}/backward -isystem /usr/${ORBITER_MINGW}/include -fms-extensions -fgnuc-version=12.2.0 -D__MINGW32__ -D_UCRT -msse2 ${ORBITER_ARCH_FLAGS}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -fuse-ld=lld-link -Xlinker /nodefaultlib -Xlinker /manifest:no")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -fuse-ld=lld-link -Xlinker /nodefaultlib -Xlinker /manifest:no")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument -fuse-ld=lld-link -Xlinker /nodefaultlib -Xlinker /manifest:no")
set(CMAKE_CXX_STANDARD_LIBRARIES "" CACHE STRING "" FORCE)

set(CMAKE_FIND_ROOT_PATH /usr/${ORBITER_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
