# The version of the project is the one CHANGELOG.md's newest entry and
# debian/changelog's newest entry name (a native package: no Debian revision).
#
#   cmake -DVERSION=1.90.331 -DCHANGELOG=CHANGELOG.md -DDEBIAN_CHANGELOG=debian/changelog
#         -P changelog_version.cmake

cmake_policy(VERSION 3.25)
file(STRINGS ${CHANGELOG} entries REGEX "^## ")
list(GET entries 0 newest)
string(REGEX REPLACE "^## +([^ ]+).*$" "\\1" newest "${newest}")
file(STRINGS ${DEBIAN_CHANGELOG} packaged REGEX "^[a-z0-9.+-]+ \\(")
list(GET packaged 0 debian)
string(REGEX REPLACE "^[^(]+\\(([^)]+)\\).*$" "\\1" debian "${debian}")
if(NOT newest STREQUAL VERSION OR NOT debian STREQUAL VERSION)
  message(FATAL_ERROR "project ${VERSION}, CHANGELOG.md ${newest}, debian/changelog ${debian}")
endif()
message(STATUS "CHANGELOG.md and debian/changelog: ${VERSION}")
