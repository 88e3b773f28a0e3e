# add_vessel_module(NAME CONFIG file.cfg SOURCES ...)
#
# One of this project's vessel modules (vesselbench_module, VesselbenchModule.cmake: its
# name, folder, exports and class file), with its own copy of vessel_common compiled in,
# linked against the simulator's library.
include(${CMAKE_CURRENT_LIST_DIR}/VesselbenchModule.cmake)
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
  vesselbench_module(${name} CONFIG ${M_CONFIG})
  if(NOT WIN32)
    set_target_properties(${name} PROPERTIES BUILD_RPATH "\$ORIGIN/../bin")
  endif()
endfunction()
