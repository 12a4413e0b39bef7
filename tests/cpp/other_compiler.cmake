# Compiles SOURCE (syntax only) with CXX as C++17 and C++20, each with the
# header's checks off and on, warnings as errors.
#
#   cmake -DCXX=clang++ [-DFLAGS=-m32] -DINCLUDES=dir,dir -DSYSTEM_INCLUDES=dir
#         -DSOURCE=file.cpp -DWARNINGS="-Wall;-Werror" -P other_compiler.cmake

cmake_policy(VERSION 3.25)

separate_arguments(extra UNIX_COMMAND "${FLAGS}")
set(include_flags "")
string(REPLACE "," ";" INCLUDES "${INCLUDES}")
foreach(dir IN LISTS INCLUDES)
  list(APPEND include_flags -I${dir})
endforeach()
list(APPEND include_flags -isystem ${SYSTEM_INCLUDES})

set(failures 0)
foreach(standard 17 20)
  foreach(checks 0 1)
    execute_process(COMMAND ${CXX} ${extra} -std=c++${standard} ${WARNINGS} -DNDEBUG
                            -DQORGRAPH_HPP_CHECKS=${checks} ${include_flags} -fsyntax-only
                            ${SOURCE}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${CXX} -std=c++${standard} checks ${checks}:\n${out}${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} compilations failed")
endif()
