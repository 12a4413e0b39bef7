# What `cmake --install` lays out under the prefix: the umbrella header and the
# family headers, the library and the host stand-ins (their headers in
# include/qorgraph/standins), a CMake package (qorgraph::qorgraph and
# qorgraph::standins), two pkg-config files (qorgraph, qorgraph-standins), and
# qorfold with its manual page, the licence and the user's pages with
# qorgraph(3). Runtime files (the shared libraries),
# development files (links, import libraries, headers, packages for CMake and
# pkg-config) and the tools are separate components.
include(CMakePackageConfigHelpers)

set(QOR_STANDINS qorerr qorcfe QorSrtl)
set(QOR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qorgraph)

# Run paths for a self-contained prefix (cmake/QorPrefix.cmake): qorgraph
# finds the stand-ins beside itself, qorfold the libraries from bin/.
if(NOT QOR_SYSTEM_PREFIX AND NOT WIN32)
  set_target_properties(qorgraph PROPERTIES INSTALL_RPATH "$ORIGIN")
  file(RELATIVE_PATH bin_to_lib /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  if(TARGET qorfold)
    set_target_properties(qorfold PROPERTIES INSTALL_RPATH "$ORIGIN/${bin_to_lib}")
  endif()
endif()

write_basic_package_version_file(${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
configure_package_config_file(cmake/qorgraphConfig.cmake.in
  ${PROJECT_BINARY_DIR}/cmake/qorgraphConfig.cmake INSTALL_DESTINATION ${QOR_CMAKE_DIR})

install(TARGETS qorgraph ${QOR_STANDINS} qorgraph_standins
  EXPORT qorgraphTargets
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
  PUBLIC_HEADER DESTINATION ${QOR_STANDIN_INCLUDEDIR} COMPONENT Development)
# qorgraph.hpp, the C++ interface over the same exports, beside the C header.
install(FILES include/qorgraph.h include/qorgraph.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT Development)
install(DIRECTORY include/qorgraph DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
if(WIN32)
  # The import libraries for MSVC's linker, beside mingw-w64's .dll.a files;
  # and the module-definition file, in Microsoft's syntax, naming the DLL's
  # 62 exports for tools that make their own import library
  # (lib /def:qorgraph.def /machine:x86).
  set(msvc_libraries "")
  foreach(library qorgraph ${QOR_STANDINS})
    get_target_property(lib ${library} QOR_MSVC_IMPORT_LIBRARY)
    list(APPEND msvc_libraries ${lib})
  endforeach()
  install(FILES ${msvc_libraries} ${PROJECT_BINARY_DIR}/qorgraph.def
    DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
endif()

# A checked build for Windows (preset windows-checked) installs its DLL and
# import libraries apart, for the release build's zip to carry beside its own
# (cmake/QorPackage.cmake): a front end's developer puts bin/checked/qorgraph.dll
# in the place of bin/qorgraph.dll.
if(WIN32 AND QOR_CHECKED)
  get_target_property(checked_lib qorgraph QOR_MSVC_IMPORT_LIBRARY)
  install(TARGETS qorgraph
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}/checked COMPONENT Checked
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/checked COMPONENT Checked)
  install(FILES ${checked_lib} DESTINATION ${CMAKE_INSTALL_LIBDIR}/checked COMPONENT Checked)
endif()

install(EXPORT qorgraphTargets FILE qorgraphTargets.cmake NAMESPACE qorgraph::
  DESTINATION ${QOR_CMAKE_DIR} COMPONENT Development)
install(FILES ${PROJECT_BINARY_DIR}/cmake/qorgraphConfig.cmake
              ${PROJECT_BINARY_DIR}/qorgraphConfigVersion.cmake
  DESTINATION ${QOR_CMAKE_DIR} COMPONENT Development)

# The pkg-config files. Under the system's prefix they name it as it is, so
# that pkg-config answers plain paths (-I/usr/include/qorgraph/standins);
# elsewhere they find the prefix from where they lie, so a prefix can be
# moved or unpacked anywhere: one `..` per level of <libdir>/pkgconfig.
if(QOR_SYSTEM_PREFIX)
  set(QOR_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  set(QOR_PC_PREFIX "\${pcfiledir}")
  string(REPLACE "/" ";" levels "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
  foreach(level IN LISTS levels)
    string(APPEND QOR_PC_PREFIX "/..")
  endforeach()
endif()
foreach(module qorgraph qorgraph-standins)
  configure_file(cmake/${module}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${module}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${module}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)
endforeach()

# qorfold, the one program with which a user tries the library, and its page.
if(TARGET qorfold)
  install(TARGETS qorfold RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Tools)
  if(NOT WIN32)
    install(FILES ${QORFOLD_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Tools)
  endif()
endif()

# The documentation, in the docs folder (share/doc/qorgraph; the Debian build
# names its own): the licence, the front page and the pages for a user of the
# library, laid out as in the sources so that their links hold; and the
# library's page qorgraph(3) beside qorfold's.
set(QOR_USER_PAGES docs/usage.md docs/reference.md docs/checked.md docs/cpp.md docs/installing.md)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Development)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)
install(FILES ${QOR_USER_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs COMPONENT Development)
string(TIMESTAMP QORGRAPH_MAN_DATE "%Y-%m-%d" UTC) # the date SOURCE_DATE_EPOCH gives, where set
configure_file(docs/qorgraph.3.in ${PROJECT_BINARY_DIR}/qorgraph.3 @ONLY)
if(NOT WIN32)
  install(FILES ${PROJECT_BINARY_DIR}/qorgraph.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
    COMPONENT Development)
endif()

include(cmake/QorPackage.cmake)
