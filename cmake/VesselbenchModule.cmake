# How a vessel module is built, for this project's modules and for an add-on author's
# through the installed package (find_package(vesselbench) includes this file).
#
# vesselbench_module(TARGET [CONFIG file.cfg])
#   Makes the MODULE library TARGET a vessel module as the simulator loads it:
#   Modules/TARGET.so (TARGET.dll on Windows) below the build folder, no "lib" prefix,
#   everything hidden, and on Linux exporting the seven ovc callbacks and nothing else
#   (module_exports.map beside this file), so that two modules in one process never share
#   module-wide state. Its class configuration file goes to Config/TARGET.cfg, so that the
#   build folder is a root the bench runs from (vesselbench run ... --root BUILD).
#
# vesselbench_add_module(NAME [CONFIG file.cfg] SOURCES ...)
#   A module of an add-on author's: the library, linked against the bench's vesselbench::sdk.

function(vesselbench_module target)
  cmake_parse_arguments(M "" "CONFIG" "" ${ARGN})
  set(exports ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/module_exports.map)
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Modules
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/Modules
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(NOT WIN32)
    target_link_options(${target} PRIVATE -Wl,--version-script=${exports} -Wl,--no-undefined)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${exports})
  endif()
  if(M_CONFIG)
    get_filename_component(config ${M_CONFIG} ABSOLUTE)
    configure_file(${config} ${CMAKE_BINARY_DIR}/Config/${target}.cfg COPYONLY)
  endif()
endfunction()

function(vesselbench_add_module name)
  cmake_parse_arguments(M "" "CONFIG" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${M_SOURCES})
  target_link_libraries(${name} PRIVATE vesselbench::sdk)
  if(M_CONFIG)
    vesselbench_module(${name} CONFIG ${M_CONFIG})
  else()
    vesselbench_module(${name})
  endif()
endfunction()
