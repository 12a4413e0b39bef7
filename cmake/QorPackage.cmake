# Archives made by `cpack` in a build directory, from the install rules:
#   Linux:   qorgraph-<version>-linux-<arch>.tar.gz (the `cmake --install` layout);
#   Windows: qorgraph-<version>-windows-i686.zip (DLLs, import libraries for
#            mingw-w64 (.dll.a) and for MSVC (.lib), the
#            .def file, headers, the CMake package, qorfold).
# The Debian packages come from debian/ with dpkg-buildpackage (docs/building.md).
set(CPACK_PACKAGE_NAME qorgraph)
set(CPACK_PACKAGE_VENDOR "qorgraph")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(QOR_PACKAGE_SYSTEM windows)
  set(QOR_PACKAGE_ARCH i686)
  set(CPACK_GENERATOR ZIP)
else()
  set(QOR_PACKAGE_SYSTEM linux)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(QOR_PACKAGE_ARCH x86_64)
  else()
    set(QOR_PACKAGE_ARCH i686)
  endif()
  set(CPACK_GENERATOR TGZ)
endif()
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${QOR_PACKAGE_SYSTEM}-${QOR_PACKAGE_ARCH})
# The archive holds the whole layout, every component.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# The Windows zip carries the checked DLL of a checked build for the same
# target in bin/checked (and its import libraries in lib/checked), when that
# build has been made: the preset windows names build/windows-checked, which
# the preset windows-checked makes. cpack looks for it when it runs
# (cmake/QorPackageChecked.cmake.in).
if(WIN32 AND NOT QOR_CHECKED)
  set(QOR_CHECKED_BUILD_DIR "" CACHE PATH
      "A checked build (preset windows-checked) whose DLL the zip carries in bin/checked")
  if(QOR_CHECKED_BUILD_DIR)
    configure_file(cmake/QorPackageChecked.cmake.in
                   ${PROJECT_BINARY_DIR}/QorPackageChecked.cmake @ONLY)
    set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/QorPackageChecked.cmake)
  endif()
endif()

include(CPack)
