# Runs PROGRAM (print_flushed.c) with its standard output redirected to a
# file, under EMULATOR if given, and checks what it reported: each print
# export's bytes were in the file when it returned, and nothing more came
# after the last.
#
#   cmake -DPROGRAM=print_flushed [-DEMULATOR=wine-run.sh] -DWORK=dir -P print_flushed.cmake
cmake_policy(VERSION 3.25)

file(MAKE_DIRECTORY ${WORK})
set(output ${WORK}/stdout.txt)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_FILE ${output} ERROR_VARIABLE sizes
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}:\n${sizes}")
endif()
file(SIZE ${output} total)
string(REGEX MATCHALL "[A-Za-z]+ -?[0-9]+" reports "${sizes}")
list(LENGTH reports count)
if(count EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} reported no sizes:\n${sizes}")
endif()
set(before 0)
foreach(report IN LISTS reports)
  string(REPLACE " " ";" fields "${report}")
  list(GET fields 0 name)
  list(GET fields 1 size)
  if(size LESS 0)
    message(FATAL_ERROR "${name}: the program could not read the size of its output file")
  endif()
  if(NOT size GREATER before)
    message(FATAL_ERROR "${name} returned with its output still buffered: the file held "
                        "${size} bytes after it, ${before} before it (${total} at exit)")
  endif()
  set(before ${size})
endforeach()
if(NOT before EQUAL total)
  message(FATAL_ERROR "${total} bytes at exit, ${before} when the last print export returned")
endif()
message(STATUS "${count} print exports, ${total} bytes, each in the file when it returned")
