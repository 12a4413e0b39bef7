# What `cmake --install` lays out under the prefix: the umbrella header and the
# family headers, the library and the host stand-ins with their headers, a
# CMake package (qorgraph::qorgraph) and a pkg-config file. Runtime files (the
# shared libraries) and development files (links, import libraries, headers,
# packages for CMake and pkg-config) are separate components, so that the
# packages can split them.
include(CMakePackageConfigHelpers)

set(QOR_STANDINS qorerr qorcfe QorSrtl)

write_basic_package_version_file(${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)

# qor_install_layout(LIBDIR dir RUNTIME component DEVELOPMENT component [EXCLUDE_FROM_ALL])
# installs everything with the libraries in `dir` (relative to the prefix).
# The ordinary layout has them in lib/; the Debian packages are made from a
# second layout, with them in lib/<multiarch>, installed only by its components.
function(qor_install_layout)
  cmake_parse_arguments(PARSE_ARGV 0 arg "EXCLUDE_FROM_ALL" "LIBDIR;RUNTIME;DEVELOPMENT;SUFFIX" "")
  set(exclude "")
  if(arg_EXCLUDE_FROM_ALL)
    set(exclude EXCLUDE_FROM_ALL)
  endif()
  set(cmake_dir ${arg_LIBDIR}/cmake/qorgraph)
  set(config ${PROJECT_BINARY_DIR}/cmake${arg_SUFFIX}/qorgraphConfig.cmake)
  configure_package_config_file(cmake/qorgraphConfig.cmake.in ${config}
    INSTALL_DESTINATION ${cmake_dir})

  install(TARGETS qorgraph ${QOR_STANDINS}
    EXPORT qorgraphTargets${arg_SUFFIX}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${arg_RUNTIME} ${exclude}
    LIBRARY DESTINATION ${arg_LIBDIR} COMPONENT ${arg_RUNTIME} ${exclude}
            NAMELINK_COMPONENT ${arg_DEVELOPMENT}
    ARCHIVE DESTINATION ${arg_LIBDIR} COMPONENT ${arg_DEVELOPMENT} ${exclude}
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT ${arg_DEVELOPMENT} ${exclude})
  # qorgraph.hpp, the C++ interface over the same exports, beside the C header.
  install(FILES include/qorgraph.h include/qorgraph.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT ${arg_DEVELOPMENT} ${exclude})
  install(DIRECTORY include/qorgraph DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
    COMPONENT ${arg_DEVELOPMENT} ${exclude})
  if(WIN32)
    # The module-definition file names the DLL's 62 exports, for tools that
    # make their own import library (lib /def:qorgraph.def).
    install(FILES ${PROJECT_BINARY_DIR}/qorgraph.def DESTINATION ${arg_LIBDIR}
      COMPONENT ${arg_DEVELOPMENT} ${exclude})
  endif()

  install(EXPORT qorgraphTargets${arg_SUFFIX} FILE qorgraphTargets.cmake NAMESPACE qorgraph::
    DESTINATION ${cmake_dir} COMPONENT ${arg_DEVELOPMENT} ${exclude})
  install(FILES ${config} ${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
    DESTINATION ${cmake_dir} COMPONENT ${arg_DEVELOPMENT} ${exclude})

  # The pkg-config file finds the prefix from where it lies, so a prefix can
  # be moved or unpacked anywhere: one `..` per level of <libdir>/pkgconfig.
  set(QOR_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" levels "${arg_LIBDIR}/pkgconfig")
  foreach(level IN LISTS levels)
    string(APPEND QOR_PC_PREFIX "/..")
  endforeach()
  set(QOR_PC_LIBDIR ${arg_LIBDIR})
  configure_file(cmake/qorgraph.pc.in ${PROJECT_BINARY_DIR}/pkgconfig${arg_SUFFIX}/qorgraph.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig${arg_SUFFIX}/qorgraph.pc
    DESTINATION ${arg_LIBDIR}/pkgconfig COMPONENT ${arg_DEVELOPMENT} ${exclude})
endfunction()

qor_install_layout(LIBDIR ${CMAKE_INSTALL_LIBDIR} RUNTIME Runtime DEVELOPMENT Development)
if(CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_LIBRARY_ARCHITECTURE)
  qor_install_layout(LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} RUNTIME DebRuntime
                     DEVELOPMENT DebDevelopment SUFFIX Debian EXCLUDE_FROM_ALL)
endif()

include(cmake/QorPackage.cmake)
