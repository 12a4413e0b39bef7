# Every enumerator of QOROPERATOR in the public header is in exactly one of
# the header's two lists (QOR_BINARY_OPERATOR_CODES, QOR_UNARY_OPERATOR_CODES),
# and the lists name nothing else: a code added to the enumeration alone
# fails here. An enumerator is counted in any spelling of its value (a
# number, a character constant, an expression), and a value must be written
# as the decimal number the system gives it, so that the pins of
# tests/fold/operator_codes_test.cpp read the same numbers.
#
#   cmake -DHEADER=include/qorgraph/fold.h -P operator_list.cmake
file(READ ${HEADER} text)
string(REGEX MATCHALL "\n *OP_[A-Z0-9_]+ *=[^,\n/]*" enumerators "${text}")
foreach(line IN LISTS enumerators)
  if(NOT line MATCHES "= [0-9]+ *$")
    string(STRIP "${line}" line)
    message(FATAL_ERROR "the operator code `${line}` is not written as a decimal number")
  endif()
endforeach()
set(listed "")
foreach(list_name QOR_BINARY_OPERATOR_CODES QOR_UNARY_OPERATOR_CODES)
  # The macro's text: its line and every continued line after it.
  if(NOT text MATCHES "#define ${list_name}(([^\n]*\\\\\n)*[^\n]*)")
    message(FATAL_ERROR "no ${list_name} in ${HEADER}")
  endif()
  string(REGEX MATCHALL "OP_[A-Z0-9_]+" names "${CMAKE_MATCH_1}")
  list(APPEND listed ${names})
endforeach()
set(declared "")
foreach(line IN LISTS enumerators)
  string(REGEX MATCH "OP_[A-Z0-9_]+" name "${line}")
  list(APPEND declared ${name})
endforeach()
list(LENGTH declared declared_count)
list(LENGTH listed listed_count)
list(SORT declared)
list(SORT listed)
if(NOT declared STREQUAL listed)
  message(FATAL_ERROR "the enumeration holds ${declared_count} codes (${declared}), "
                      "the lists ${listed_count} (${listed})")
endif()
message(STATUS "${declared_count} operator codes, each in one list")
