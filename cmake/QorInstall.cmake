# What `cmake --install` lays out under the prefix: the umbrella header and the
# family headers, the library and the host stand-ins with their headers, a
# CMake package (qorgraph::qorgraph) and a pkg-config file.
include(CMakePackageConfigHelpers)

set(QOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qorgraph)
set(QOR_STANDINS qorerr qorcfe QorSrtl)

install(TARGETS qorgraph ${QOR_STANDINS}
  EXPORT qorgraphTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/qorgraph.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY include/qorgraph DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

install(EXPORT qorgraphTargets NAMESPACE qorgraph:: DESTINATION ${QOR_CMAKE_DIR})
configure_package_config_file(cmake/qorgraphConfig.cmake.in
  ${PROJECT_BINARY_DIR}/qorgraphConfig.cmake INSTALL_DESTINATION ${QOR_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qorgraphConfig.cmake
              ${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
        DESTINATION ${QOR_CMAKE_DIR})

configure_file(cmake/qorgraph.pc.in ${PROJECT_BINARY_DIR}/qorgraph.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qorgraph.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
