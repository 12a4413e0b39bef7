# The reference (docs/reference.md) has exactly one entry, a heading
# "### `Name`", for each export the headers declare, and no entry for any
# other name.
#
#   cmake -DREFERENCE=docs/reference.md -DEXPORTS=qorgraph.exports -P reference_check.cmake

cmake_policy(VERSION 3.25)

file(STRINGS ${EXPORTS} exports)
# The export list names the stdcall function by its Windows table name.
list(TRANSFORM exports REPLACE "^_(.*)@0$" "\\1")

file(STRINGS ${REFERENCE} headings REGEX "^### `")
set(entries "")
foreach(heading IN LISTS headings)
  if(NOT heading MATCHES "^### `([A-Za-z_][A-Za-z0-9_]*)`$")
    message(FATAL_ERROR "${REFERENCE}: an entry that names no single function: '${heading}'")
  endif()
  list(APPEND entries ${CMAKE_MATCH_1})
endforeach()

set(failures "")
foreach(name IN LISTS exports)
  list(FIND entries ${name} first)
  if(first LESS 0)
    string(APPEND failures "  ${name} is exported and has no entry\n")
    continue()
  endif()
  set(rest ${entries})
  list(REMOVE_AT rest ${first})
  if(name IN_LIST rest)
    string(APPEND failures "  ${name} has more than one entry\n")
  endif()
endforeach()
foreach(name IN LISTS entries)
  if(NOT name IN_LIST exports)
    string(APPEND failures "  the entry ${name} names no export\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${REFERENCE} does not match the headers' exports:\n${failures}")
endif()
list(LENGTH entries count)
message(STATUS "${REFERENCE}: one entry for each of the ${count} exports")
