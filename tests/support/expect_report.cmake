# Runs PROGRAM (under EMULATOR and WRAPPER, each a list, when given) and passes
# when it fails with each text of REPORT (a list) in its standard error, and
# without NOT_REACHED in its output.
#
#   cmake -DPROGRAM=path [-DEMULATOR=wine] [-DWRAPPER="valgrind;-q"]
#         -DREPORT="text;text" [-DNOT_REACHED=text] -P expect_report.cmake

cmake_policy(VERSION 3.25)

execute_process(COMMAND ${EMULATOR} ${WRAPPER} ${PROGRAM} RESULT_VARIABLE status
  OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} succeeded:\n${out}${err}")
endif()
foreach(text IN LISTS REPORT)
  string(FIND "${err}" "${text}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no \"${text}\" reported by ${PROGRAM}:\n${out}${err}")
  endif()
endforeach()
if(NOT_REACHED)
  string(FIND "${out}" "${NOT_REACHED}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${PROGRAM} reached \"${NOT_REACHED}\":\n${out}${err}")
  endif()
endif()
