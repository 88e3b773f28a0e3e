# Cross build for Windows with MinGW-w64 from Debian; included by mingw-w64-i686.cmake
# and mingw-w64-x86_64.cmake, which set MINGW_TRIPLE and CMAKE_SYSTEM_PROCESSOR first.
#
# The "-posix" compilers are used because the "-win32" ones of GCC 12 have
# no std::thread / std::mutex. Link with -static so that libgcc, libstdc++
# and libwinpthread end up inside each DLL/EXE (see the flags at the end).

set(CMAKE_SYSTEM_NAME Windows)

# Take the posix-thread compilers when they exist, else the plain names.
find_program(MINGW_CC  NAMES ${MINGW_TRIPLE}-gcc-posix ${MINGW_TRIPLE}-gcc REQUIRED)
find_program(MINGW_CXX NAMES ${MINGW_TRIPLE}-g++-posix ${MINGW_TRIPLE}-g++ REQUIRED)
set(CMAKE_C_COMPILER   ${MINGW_CC})
set(CMAKE_CXX_COMPILER ${MINGW_CXX})
set(CMAKE_RC_COMPILER  ${MINGW_TRIPLE}-windres)

# Look for headers and libraries only in the MinGW tree, for tools only on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Run built .exe files (try_run, ctest, add_custom_command) through Wine if it is there.
find_program(WINE_PROGRAM NAMES wine)
if(WINE_PROGRAM)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_PROGRAM})
endif()

# SSE2 math, so doubles give the same bits as on x86-64 Linux (no x87 80-bit temporaries).
# C99 printf/scanf from MinGW instead of the old msvcrt ones.
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse -D__USE_MINGW_ANSI_STDIO=1")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -D__USE_MINGW_ANSI_STDIO=1")

# Put libgcc, libstdc++ and libwinpthread inside each binary, so only system DLLs
# (and our own) are needed at run time. Plain -static-libgcc -static-libstdc++ is
# not enough: libwinpthread-1.dll would still be imported.
# Catch: with a static libgcc every DLL has its own unwinder, so a C++ exception
# thrown in one DLL and caught in another ends in std::terminate. Keep exceptions
# inside the module that throws them.
set(CMAKE_EXE_LINKER_FLAGS_INIT    "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
