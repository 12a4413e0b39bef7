# CHANGELOG.md and debian/changelog agree on the releases: CHANGELOG.md opens
# with "## Unreleased", every release after it is "## <version> (YYYY-MM-DD)",
# its newest release is debian/changelog's newest entry, with the same date,
# and that version is the project's, or the project's with a "+N" release of
# the packages (a native package: no Debian revision).
#
#   cmake -DVERSION=1.90.331 -DCHANGELOG=CHANGELOG.md -DDEBIAN_CHANGELOG=debian/changelog
#         -P changelog_version.cmake

cmake_policy(VERSION 3.25)
file(STRINGS ${CHANGELOG} entries REGEX "^## ")
list(POP_FRONT entries first)
if(NOT first STREQUAL "## Unreleased")
  message(FATAL_ERROR "${CHANGELOG} opens with '${first}', not '## Unreleased'")
endif()
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^## ([0-9.]+(\\+[0-9]+)?) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
    message(FATAL_ERROR "${CHANGELOG}: a release without its version and date: '${entry}'")
  endif()
endforeach()
list(GET entries 0 newest)
string(REGEX REPLACE "^## ([^ ]+) \\((.*)\\)$" "\\1" newest_version "${newest}")
string(REGEX REPLACE "^## ([^ ]+) \\((.*)\\)$" "\\2" newest_date "${newest}")

file(STRINGS ${DEBIAN_CHANGELOG} packaged REGEX "^[a-z0-9.+-]+ \\(")
list(GET packaged 0 debian)
string(REGEX REPLACE "^[^(]+\\(([^)]+)\\).*$" "\\1" debian "${debian}")
file(STRINGS ${DEBIAN_CHANGELOG} signatures REGEX "^ -- ")
list(GET signatures 0 signature)
string(REGEX MATCH "[0-9]+ [A-Z][a-z][a-z] [0-9][0-9][0-9][0-9]" debian_day "${signature}")
string(REPLACE " " ";" day "${debian_day}")
list(GET day 0 day_of_month)
list(GET day 1 month_name)
list(GET day 2 year)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
if(month LESS 10)
  set(month 0${month})
endif()
string(LENGTH "${day_of_month}" digits)
if(digits EQUAL 1)
  set(day_of_month 0${day_of_month})
endif()
set(debian_date ${year}-${month}-${day_of_month})

if(NOT newest_version MATCHES "^${VERSION}(\\+[0-9]+)?$")
  message(FATAL_ERROR "the newest release ${newest_version} is not project ${VERSION} or a +N of it")
endif()
if(NOT debian STREQUAL newest_version OR NOT debian_date STREQUAL newest_date)
  message(FATAL_ERROR "CHANGELOG.md's newest release ${newest_version} (${newest_date}), "
                      "debian/changelog's ${debian} (${debian_date})")
endif()
message(STATUS "CHANGELOG.md and debian/changelog: ${newest_version} (${newest_date}), project ${VERSION}")
