# Runs PROGRAM (under EMULATOR, if any) and passes when it fails with REPORT in
# its standard error, and without NOT_REACHED in its output.
#
#   cmake -DPROGRAM=path [-DEMULATOR=wine] -DREPORT=text -DNOT_REACHED=text
#         -P expect_report.cmake

cmake_policy(VERSION 3.25)

execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} succeeded:\n${out}${err}")
endif()
string(FIND "${err}" "${REPORT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "no report \"${REPORT}\" from ${PROGRAM}:\n${out}${err}")
endif()
string(FIND "${out}" "${NOT_REACHED}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} reached \"${NOT_REACHED}\":\n${out}${err}")
endif()
