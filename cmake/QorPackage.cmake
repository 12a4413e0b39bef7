# Packages made by `cpack` in a build directory, from the install rules:
#   Linux:   qorgraph-<version>-linux-<arch>.tar.gz (the ordinary layout) and
#            two .deb in the Debian layout (usr/lib/<multiarch>):
#            libqorgraph1 (the shared libraries) and libqorgraph-dev (links,
#            headers, the CMake and pkg-config packages);
#   Windows: qorgraph-<version>-windows-i686.zip (DLLs, import libraries, the
#            .def file, headers, the CMake package).
set(CPACK_PACKAGE_NAME qorgraph)
set(CPACK_PACKAGE_VENDOR "qorgraph")
set(CPACK_PACKAGE_CONTACT "qorgraph maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)

if(WIN32)
  set(QOR_PACKAGE_SYSTEM windows)
  set(QOR_PACKAGE_ARCH i686)
  set(CPACK_GENERATOR ZIP)
elseif(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QOR_PACKAGE_SYSTEM linux)
  set(QOR_PACKAGE_ARCH x86_64)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  set(CPACK_GENERATOR TGZ DEB)
else()
  set(QOR_PACKAGE_SYSTEM linux)
  set(QOR_PACKAGE_ARCH i686)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
  set(CPACK_GENERATOR TGZ DEB)
endif()
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-${QOR_PACKAGE_SYSTEM}-${QOR_PACKAGE_ARCH})

# The archives hold the ordinary layout whole; the .deb files one package per
# Debian component (cmake/QorPackageGenerator.cmake chooses per generator).
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(QOR_DEB_COMPONENTS DebRuntime DebDevelopment)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/QorPackageGenerator.cmake)
configure_file(${PROJECT_SOURCE_DIR}/cmake/QorPackageGenerator.cmake.in
               ${CPACK_PROJECT_CONFIG_FILE} @ONLY)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEBRUNTIME_PACKAGE_NAME libqorgraph${QOR_ABI_VERSION})
set(CPACK_DEBIAN_DEBRUNTIME_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
set(CPACK_DEBIAN_DEBDEVELOPMENT_PACKAGE_NAME libqorgraph-dev)
set(CPACK_DEBIAN_DEBDEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEBDEVELOPMENT_PACKAGE_DEPENDS
    "libqorgraph${QOR_ABI_VERSION} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEBRUNTIME_DESCRIPTION
    "${PROJECT_DESCRIPTION}\n The shared library qorgraph and its host stand-ins qorerr, qorcfe and QorSrtl.")
set(CPACK_COMPONENT_DEBDEVELOPMENT_DESCRIPTION
    "${PROJECT_DESCRIPTION} (development files)\n Headers, the development links, and the CMake and pkg-config packages.")

include(CPack)
