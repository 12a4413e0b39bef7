# The Debian symbols file (debian/libqorgraph1.symbols) lists exactly the
# library's exports (EXPECTED, one name a line), each under the symbol
# version SYMBOL_VERSION, and the version node itself; dpkg-gensymbols holds
# the built library to it, this test holds it to the headers.
#
#   cmake -DSYMBOLS=debian/libqorgraph1.symbols -DEXPECTED=qorgraph.exports
#         -DSYMBOL_VERSION=QORGRAPH_1 -P debian_symbols.cmake

cmake_policy(VERSION 3.25)
file(STRINGS ${SYMBOLS} lines REGEX "^ ")
set(listed "")
set(other "")
foreach(line IN LISTS lines)
  if(line MATCHES "^ ([A-Za-z_][A-Za-z0-9_]*)@([A-Za-z0-9_.]+) ")
    if(NOT CMAKE_MATCH_2 STREQUAL SYMBOL_VERSION)
      list(APPEND other "${CMAKE_MATCH_1}@${CMAKE_MATCH_2}")
    elseif(NOT CMAKE_MATCH_1 STREQUAL SYMBOL_VERSION)
      list(APPEND listed ${CMAKE_MATCH_1})
    endif()
  else()
    list(APPEND other "${line}")
  endif()
endforeach()
list(SORT listed)
file(STRINGS ${EXPECTED} expected)
list(SORT expected)
if(other OR NOT listed STREQUAL expected)
  message(FATAL_ERROR "${SYMBOLS} differs from the exports:\nlisted: ${listed}\n"
                      "exports: ${expected}\nnot under ${SYMBOL_VERSION}: ${other}")
endif()
list(LENGTH listed n)
message(STATUS "${SYMBOLS}: the ${n} exports under ${SYMBOL_VERSION}")
