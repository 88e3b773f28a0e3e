# add_vessel_module(NAME CONFIG file.cfg SOURCES ...)
#
# A vessel module as the simulator loads it: Modules/NAME.so (NAME.dll on Windows), no
# "lib" prefix, with its own copy of vessel_common compiled in, linked against the
# simulator's library, and exporting the seven ovc callbacks and nothing else, so that
# two modules in one process never share module-wide state. Its class configuration
# file goes to Config/.
set(VESSEL_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR}/../vessel_common)
set(VESSEL_COMMON_SOURCES
  ${VESSEL_COMMON_DIR}/lift_model.cpp
  ${VESSEL_COMMON_DIR}/strobe_sequencer.cpp
  ${VESSEL_COMMON_DIR}/module_entry.cpp)
if(VB_ORBITER_ABI)
  # The simulator's ABI: what its static runtime would add, and the simulator's own
  # Orbiter.exe and the Visual C++ runtime DLLs to link against instead of the bench.
  list(APPEND VESSEL_COMMON_SOURCES ${VESSEL_COMMON_DIR}/msvc_runtime.cpp)
endif()

function(add_vessel_module name)
  cmake_parse_arguments(M "" "CONFIG" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES} ${VESSEL_COMMON_SOURCES})
  target_include_directories(${name} PRIVATE ${VESSEL_COMMON_DIR})
  if(VB_ORBITER_ABI)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/host/include)
    target_link_libraries(${name} PRIVATE orbiter_imports vcruntime_imports ucrt_imports)
    # Unreferenced code goes, and with it the imports only it would need.
    target_link_options(${name} PRIVATE LINKER:/entry:DllMain LINKER:/opt:ref)
  else()
    target_link_libraries(${name} PRIVATE vesselhost)
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Modules
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Modules
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    target_link_options(${name} PRIVATE
      -Wl,--version-script=${VESSEL_COMMON_DIR}/module_exports.map
      -Wl,--no-undefined)
    set_target_properties(${name} PROPERTIES
      BUILD_RPATH "\$ORIGIN/../bin"
      LINK_DEPENDS ${VESSEL_COMMON_DIR}/module_exports.map)
  endif()
  configure_file(${M_CONFIG} ${CMAKE_BINARY_DIR}/Config/${name}.cfg COPYONLY)
endfunction()
