# Builds SOURCE with CXX as C++17 and C++20, each with the header's checks off
# and on, warnings as errors, links it with LIBRARIES (the library, the
# stand-ins and GoogleTest, built by the project's own compiler: both
# compilers use the same C++ library) and runs it, death tests included.
# With SYNTAX_ONLY (a sanitizer build: the two compilers' sanitizer runtimes
# do not meet in one program) it is compiled only.
#
#   cmake -DCXX=clang++ [-DFLAGS=-m32] -DINCLUDES=dir,dir -DSYSTEM_INCLUDES=dir
#         -DSOURCE=file.cpp -DWARNINGS="-Wall;-Werror" -DLIBRARIES="a.so;b.a"
#         -DWORK=dir [-DSYNTAX_ONLY=ON] -P other_compiler.cmake

cmake_policy(VERSION 3.25)

separate_arguments(extra UNIX_COMMAND "${FLAGS}")
set(include_flags "")
string(REPLACE "," ";" INCLUDES "${INCLUDES}")
foreach(dir IN LISTS INCLUDES)
  list(APPEND include_flags -I${dir})
endforeach()
list(APPEND include_flags -isystem ${SYSTEM_INCLUDES})
set(run_paths "")
foreach(library IN LISTS LIBRARIES)
  get_filename_component(dir ${library} DIRECTORY)
  list(APPEND run_paths -Wl,-rpath,${dir})
endforeach()

file(MAKE_DIRECTORY ${WORK})
set(failures 0)
foreach(standard 17 20)
  foreach(checks 0 1)
    set(program ${WORK}/cpp${standard}_checks${checks})
    if(SYNTAX_ONLY)
      set(output -fsyntax-only)
    else()
      set(output -o ${program} ${LIBRARIES} ${run_paths} -pthread)
    endif()
    execute_process(COMMAND ${CXX} ${extra} -std=c++${standard} ${WARNINGS} -DNDEBUG
                            -DQORGRAPH_HPP_CHECKS=${checks} ${include_flags} ${SOURCE} ${output}
      RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status EQUAL 0 AND NOT SYNTAX_ONLY)
      execute_process(COMMAND ${program} --gtest_brief=1
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    endif()
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${CXX} -std=c++${standard} checks ${checks}:\n${out}${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} builds or runs failed")
endif()
