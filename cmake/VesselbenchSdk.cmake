# The add-on authors' SDK, the install component sdk: `cmake --install` puts it in beside
# the add-on (the component addon), and the players' zip leaves it out. The prefix stays a
# root folder that the installed vesselbench runs from (the folder above its bin/):
#
#   bin/vesselbench                       the command line
#   lib/libvesselhost.so                  the bench library (bin/vesselhost.dll on Windows)
#   include/Orbitersdk.h, orbitersdk.h    the header a module includes, under both spellings
#   include/vesselbench/                  the bench's interface, for a program that drives it
#   lib/cmake/vesselbench/                find_package(vesselbench): vesselbench::sdk,
#                                         vesselbench::vesselbench, vesselbench_add_module
#   lib/pkgconfig/vesselbench.pc          the same for pkg-config
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(VB_SDK_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vesselbench)
set(VB_SDK_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# The program finds its root above bin/, so bin/ it is whatever the prefix.
set(VB_SDK_BIN_DIR bin)

# What a module includes, and what a program that drives the bench includes (Simulation
# and everything its header names; BenchError, which it throws).
set(VB_SDK_HEADERS atmosphere.h error.h events.h export.h journal.h mesh_checks.h scenario.h simulation.h state.h
    warnings.h)
list(TRANSFORM VB_SDK_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/host/include/vesselbench/)
install(FILES ${PROJECT_SOURCE_DIR}/host/include/Orbitersdk.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT sdk)
install(FILES ${VB_SDK_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vesselbench COMPONENT sdk)
# The simulator's stock sources include the header as orbitersdk.h too. Where the file system
# tells letter case apart, that name is a header of its own that includes the real one; where
# it does not, the name already finds the header.
set(VB_SDK_LOWER_HEADER ${CMAKE_BINARY_DIR}/sdk/orbitersdk.h)
file(CONFIGURE OUTPUT ${VB_SDK_LOWER_HEADER} CONTENT
  "// orbitersdk.h: the simulator's header under the other spelling its sources use.\n#include \"Orbitersdk.h\"\n")
install(CODE "set(vb_lower_header \"${VB_SDK_LOWER_HEADER}\")
set(vb_include \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_INCLUDEDIR}\")" COMPONENT sdk)
install(CODE [[
  set(vb_probe "$ENV{DESTDIR}${vb_include}/.vesselbench-Case")
  file(TOUCH "${vb_probe}")
  set(vb_case_blind FALSE)
  if(EXISTS "$ENV{DESTDIR}${vb_include}/.vesselbench-case")
    set(vb_case_blind TRUE)
  endif()
  file(REMOVE "${vb_probe}")
  if(NOT vb_case_blind)
    file(INSTALL DESTINATION "${vb_include}" TYPE FILE FILES "${vb_lower_header}")
  endif()
]] COMPONENT sdk)

# vesselbench::sdk is the bench library, with the include folder; vesselbench::vesselbench
# the program. The program finds the library in the prefix's lib/.
file(RELATIVE_PATH vb_lib_from_bin /root/${VB_SDK_BIN_DIR} /root/${CMAKE_INSTALL_LIBDIR})
set_target_properties(vesselhost PROPERTIES EXPORT_NAME sdk)
if(NOT WIN32)
  set_target_properties(vesselbench PROPERTIES INSTALL_RPATH "\$ORIGIN/${vb_lib_from_bin}")
endif()
install(TARGETS vesselhost vesselbench EXPORT vesselbench-targets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk
  RUNTIME DESTINATION ${VB_SDK_BIN_DIR} COMPONENT sdk
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT vesselbench-targets NAMESPACE vesselbench:: DESTINATION ${VB_SDK_CMAKE_DIR} COMPONENT sdk)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/vesselbenchConfig.cmake.in
  ${CMAKE_BINARY_DIR}/sdk/vesselbenchConfig.cmake INSTALL_DESTINATION ${VB_SDK_CMAKE_DIR})
# Until the interface settles, a module is built against the version it was written for.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/sdk/vesselbenchConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/sdk/vesselbenchConfig.cmake ${CMAKE_BINARY_DIR}/sdk/vesselbenchConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/VesselbenchModule.cmake ${CMAKE_CURRENT_LIST_DIR}/module_exports.map
  DESTINATION ${VB_SDK_CMAKE_DIR} COMPONENT sdk)

# The .pc file names the prefix by its own place, so that the prefix may move.
file(RELATIVE_PATH VB_SDK_PREFIX_FROM_PKGCONFIG /root/${VB_SDK_PKGCONFIG_DIR} /root)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vesselbench.pc.in ${CMAKE_BINARY_DIR}/sdk/vesselbench.pc @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/sdk/vesselbench.pc DESTINATION ${VB_SDK_PKGCONFIG_DIR} COMPONENT sdk)
