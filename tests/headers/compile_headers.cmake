# Compiles the public headers in every order and combination that can go
# wrong: each header alone and twice (its guard), every ordered pair (a
# typedef or macro defined in two headers, a header that leans on another
# being included first), and all of them forwards and backwards. Each source
# is compiled as C99 and C11 with -pedantic-errors and as C++17, warnings as
# errors, syntax only. Each part of qorgraph.hpp is compiled alone as C++17.
# Then CALLS, a C++ source, must compile: the read-only
# arguments take const pointers and string literals.
#
#   cmake -DCC=cc -DCXX=c++ [-DFLAGS=-m32] -DINCLUDES=dir,dir -DCALLS=file.cpp
#         -DWORK=dir -P compile_headers.cmake

cmake_policy(VERSION 3.25)

# The C++ headers (qorgraph.hpp, qorerr.hpp) are left out on purpose: they are
# C++17 and not C, the one exception to "the public headers are plain C".
# tests/cpp compiles them as C++17 and C++20 under GCC and Clang instead.
# Here the parts of qorgraph.hpp are each compiled alone and twice as C++17:
# each includes what it uses.
set(CXX_PARTS checks codes kept core node pool graph symtab)
set(HEADERS qorgraph.h qorerr.h qorcfe.h qorgraph/api.h qorgraph/graph.h qorgraph/fold.h
            qorgraph/symtab.h qorgraph/pool.h)
set(C_WARNINGS -Wall -Wextra -Werror -pedantic-errors -Wstrict-prototypes -Wundef)
# -Wold-style-cast: the headers' inline helpers are clean in a C++ unit that
# asks for it (clang flags a C cast in a header, GCC only in the unit).
set(CXX_WARNINGS -Wall -Wextra -Werror -pedantic-errors -Wundef -Wold-style-cast)

separate_arguments(extra UNIX_COMMAND "${FLAGS}")
set(include_flags "")
string(REPLACE "," ";" INCLUDES "${INCLUDES}")
foreach(dir IN LISTS INCLUDES)
  list(APPEND include_flags -I${dir})
endforeach()

set(failures 0)
function(compile_unit compiler source)
  execute_process(COMMAND ${compiler} ${extra} ${ARGN} ${include_flags} -fsyntax-only ${source}
    RESULT_VARIABLE status ERROR_VARIABLE err OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0)
    file(READ ${source} text)
    message(SEND_ERROR "${ARGN}\n${text}${out}${err}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# One translation unit per combination, written as C and as C++: the name,
# then the headers in the order they are included.
set(units "")
function(add_unit name)
  set(text "")
  foreach(header IN LISTS ARGN)
    string(APPEND text "#include <${header}>\n")
  endforeach()
  # Something to compile, so that an empty unit does not trip -pedantic.
  string(APPEND text "int qor_header_unit(void);\nint qor_header_unit(void) { return 0; }\n")
  file(WRITE ${WORK}/${name}.c "${text}")
  file(WRITE ${WORK}/${name}.cpp "${text}")
  set(units ${units} ${name} PARENT_SCOPE)
endfunction()

set(index 0)
foreach(first IN LISTS HEADERS)
  add_unit(alone_${index} ${first} ${first})
  set(other 0)
  foreach(second IN LISTS HEADERS)
    if(NOT first STREQUAL second)
      add_unit(pair_${index}_${other} ${first} ${second})
    endif()
    math(EXPR other "${other} + 1")
  endforeach()
  math(EXPR index "${index} + 1")
endforeach()
add_unit(all_forward ${HEADERS})
set(reversed ${HEADERS})
list(REVERSE reversed)
add_unit(all_backward ${reversed})

set(parts "")
foreach(part IN LISTS CXX_PARTS)
  set(header qorgraph/cpp/${part}.hpp)
  file(WRITE ${WORK}/part_${part}.cpp
       "#include <${header}>\n#include <${header}>\nint qor_header_unit();\nint qor_header_unit() { return 0; }\n")
  list(APPEND parts part_${part})
endforeach()

list(LENGTH units count)
foreach(unit IN LISTS units)
  compile_unit(${CC} ${WORK}/${unit}.c -std=c99 ${C_WARNINGS})
  compile_unit(${CC} ${WORK}/${unit}.c -std=c11 ${C_WARNINGS})
  compile_unit(${CXX} ${WORK}/${unit}.cpp -std=c++17 ${CXX_WARNINGS})
endforeach()
foreach(unit IN LISTS parts)
  compile_unit(${CXX} ${WORK}/${unit}.cpp -std=c++17 ${CXX_WARNINGS})
endforeach()
compile_unit(${CXX} ${CALLS} -std=c++17 ${CXX_WARNINGS})

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} header compilations failed")
endif()
list(LENGTH parts part_count)
math(EXPR compiled "${count} * 3 + ${part_count} + 1")
message(STATUS "${compiled} compilations of the headers passed")
