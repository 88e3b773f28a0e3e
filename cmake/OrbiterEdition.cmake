# The files a player puts into the simulator, built in its own ABI (orbiter-x86.cmake,
# orbiter-x64.cmake), and the stand-in Orbiter.exe that runs them here:
#
#   Modules/Corvane.dll, Modules/Tessil.dll   the modules, importing only Orbiter.exe and
#                                             the Visual C++ 2015-2022 runtime
#   Orbiter.exe                               the stand-in simulator in the same ABI
#   vesselhost.dll                            the bench behind it, built with MinGW-w64
#
# The import libraries come from llvm-dlltool: Orbiter.lib from the names our own
# Orbitersdk.h gives every function (tools/orbiter/api_names.cpp), the runtime's from the
# short lists in cmake/imports/.

set(ORBITER_IMPORTS_DIR ${CMAKE_BINARY_DIR}/imports)

# orbiter_import_library(TARGET DEF): an interface target that links the import library
# made from the module-definition file DEF (which may itself be generated).
function(orbiter_import_library target def)
  get_filename_component(base ${def} NAME_WE)
  set(lib ${ORBITER_IMPORTS_DIR}/${base}.lib)
  add_custom_command(
    OUTPUT ${lib}
    COMMAND ${ORBITER_DLLTOOL} -m ${ORBITER_DLLTOOL_MACHINE} -d ${def} -l ${lib}
    DEPENDS ${def}
    COMMENT "Import library ${base}.lib"
    VERBATIM)
  add_custom_target(${target}_lib DEPENDS ${lib})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE ${lib})
  add_dependencies(${target} ${target}_lib)
endfunction()

# Orbiter.exe's interface: whatever the header's every function compiles to.
add_library(orbiter_api_names OBJECT ${PROJECT_SOURCE_DIR}/tools/orbiter/api_names.cpp)
target_include_directories(orbiter_api_names PRIVATE ${PROJECT_SOURCE_DIR}/host/include)
set(ORBITER_DEF ${ORBITER_IMPORTS_DIR}/Orbiter.def)
add_custom_command(
  OUTPUT ${ORBITER_DEF}
  COMMAND ${CMAKE_COMMAND} -DNM=${ORBITER_NM} -DDLL=Orbiter.exe -DOUT=${ORBITER_DEF}
          "-DOBJECTS=$<TARGET_OBJECTS:orbiter_api_names>" -P ${PROJECT_SOURCE_DIR}/cmake/write_import_def.cmake
  DEPENDS orbiter_api_names $<TARGET_OBJECTS:orbiter_api_names> ${PROJECT_SOURCE_DIR}/cmake/write_import_def.cmake
  COMMENT "The names Orbiter.exe exports, from Orbitersdk.h"
  VERBATIM)
orbiter_import_library(orbiter_imports ${ORBITER_DEF})
orbiter_import_library(vcruntime_imports ${PROJECT_SOURCE_DIR}/cmake/imports/vcruntime140.def)
orbiter_import_library(ucrt_imports ${PROJECT_SOURCE_DIR}/cmake/imports/ucrtbase.def)
orbiter_import_library(vesselhost_imports ${PROJECT_SOURCE_DIR}/tools/orbiter/vesselhost.def)

# The bench library, built for the same processor with MinGW-w64 in a build of its own
# (bench/ in this build folder), beside Orbiter.exe.
include(ExternalProject)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(ORBITER_BENCH_TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-x86_64.cmake)
else()
  set(ORBITER_BENCH_TOOLCHAIN ${PROJECT_SOURCE_DIR}/cmake/mingw-w64-i686.cmake)
endif()
ExternalProject_Add(bench
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${CMAKE_BINARY_DIR}/bench
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${ORBITER_BENCH_TOOLCHAIN} -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DVB_WERROR=${VB_WERROR} -DVB_BUILD_TESTS=OFF -DVB_BENCH_ONLY=ON
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target vesselhost
  INSTALL_COMMAND ${CMAKE_COMMAND} -E copy_if_different <BINARY_DIR>/bin/vesselhost.dll ${CMAKE_BINARY_DIR}/vesselhost.dll
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${CMAKE_BINARY_DIR}/vesselhost.dll
  USES_TERMINAL_BUILD ON)

# A module or program of these builds carries no manifest resource: the simulator's own
# add-ons have none, and none is needed to load them.
foreach(rule CMAKE_CXX_CREATE_SHARED_MODULE CMAKE_CXX_CREATE_SHARED_LIBRARY CMAKE_CXX_LINK_EXECUTABLE)
  string(REPLACE "/MANIFEST:EMBED" "/MANIFEST:NO" ${rule} "${${rule}}")
endforeach()
