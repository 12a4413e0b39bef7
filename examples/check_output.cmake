# Runs a program and compares its standard output and standard error with
# expected files, byte for byte once line ends are normalised (a Windows
# console writes CRLF), and its exit status with the expected one.
#
#   cmake -DPROGRAM=prog [-DEMULATOR=runner] -DWORKDIR=dir -DEXPECTED=x.out
#         [-DEXPECTED_ERR=x.err] [-DEXIT=0] [-DARGS="a b"] [-DSAMPLE=x.qf]
#         [-DACTUAL=dir] -P check_output.cmake
#
# A missing EXPECTED_ERR file means nothing may be written to standard error.
# With SAMPLE (a file in WORKDIR), the sample's own lines "# options: ..." and
# "# exit: N" give the arguments and the status, and the sample's name is the
# last argument. On a mismatch the actual texts are written to ACTUAL.

cmake_policy(VERSION 3.25)

set(args "")
if(DEFINED ARGS)
  separate_arguments(args UNIX_COMMAND "${ARGS}")
endif()
if(NOT DEFINED EXIT)
  set(EXIT 0)
endif()
if(DEFINED SAMPLE)
  file(STRINGS ${WORKDIR}/${SAMPLE} header REGEX "^# (options|exit):")
  foreach(line IN LISTS header)
    if(line MATCHES "^# options:(.*)$")
      separate_arguments(options UNIX_COMMAND "${CMAKE_MATCH_1}")
      list(APPEND args ${options})
    elseif(line MATCHES "^# exit: *([0-9]+)")
      set(EXIT ${CMAKE_MATCH_1})
    endif()
  endforeach()
  list(APPEND args ${SAMPLE})
endif()

execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)

function(read_expected file var)
  set(text "")
  if(EXISTS "${file}")
    file(READ "${file}" text)
  endif()
  string(REPLACE "\r\n" "\n" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

read_expected("${EXPECTED}" want_out)
set(want_err "")
if(DEFINED EXPECTED_ERR)
  read_expected("${EXPECTED_ERR}" want_err)
endif()
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")

set(failed "")
if(NOT EXISTS "${EXPECTED}")
  string(APPEND failed "no expected output ${EXPECTED}\n")
endif()
if(NOT status STREQUAL "${EXIT}")
  string(APPEND failed "exit status ${status}, expected ${EXIT}\n")
endif()
if(NOT out STREQUAL want_out)
  string(APPEND failed "standard output differs from ${EXPECTED}:\n--- got ---\n${out}--- end ---\n")
endif()
if(NOT err STREQUAL want_err)
  string(APPEND failed "standard error differs:\n--- got ---\n${err}--- expected ---\n${want_err}--- end ---\n")
endif()
if(failed)
  if(DEFINED ACTUAL)
    get_filename_component(name "${EXPECTED}" NAME_WE)
    file(WRITE ${ACTUAL}/${name}.out "${out}")
    file(WRITE ${ACTUAL}/${name}.err "${err}")
  endif()
  message(FATAL_ERROR "${PROGRAM} ${args}:\n${failed}")
endif()
