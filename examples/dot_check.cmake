# The DOT picture of each sample: the file `--dot FILE` writes equals what
# `--dot -` prints, and Graphviz's dot accepts it (renders it as SVG).
#
#   cmake -DPROGRAM=qorfold [-DEMULATOR=runner] -DDOT=dot -DSAMPLES=dir
#         -DOUTDIR=dir -DNAMES=a,b -P dot_check.cmake

cmake_policy(VERSION 3.25)

file(MAKE_DIRECTORY ${OUTDIR})
string(REPLACE "," ";" names "${NAMES}")
foreach(name IN LISTS names)
  set(sample ${SAMPLES}/${name}.qf)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} --dot ${name}.dot ${sample}
    WORKING_DIRECTORY ${OUTDIR} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "qorfold --dot ${name}.dot ${sample}: status ${status}")
  endif()
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} --dot - ${sample}
    WORKING_DIRECTORY ${OUTDIR} RESULT_VARIABLE status OUTPUT_VARIABLE printed ERROR_QUIET)
  file(READ ${OUTDIR}/${name}.dot written)
  string(REPLACE "\r\n" "\n" written "${written}")
  string(REPLACE "\r\n" "\n" printed "${printed}")
  # What --dot - prints comes after the sample's own output.
  string(FIND "${printed}" "digraph" at)
  if(at LESS 0)
    message(FATAL_ERROR "${name}: --dot - printed no graph")
  endif()
  string(SUBSTRING "${printed}" ${at} -1 printed)
  if(NOT written STREQUAL printed)
    message(FATAL_ERROR "${name}: the DOT file differs from the printed graph")
  endif()
  execute_process(COMMAND ${DOT} -Tsvg ${name}.dot -o ${name}.svg
    WORKING_DIRECTORY ${OUTDIR} RESULT_VARIABLE status ERROR_VARIABLE complaints)
  if(NOT status EQUAL 0 OR NOT complaints STREQUAL "")
    message(FATAL_ERROR "dot rejects ${name}.dot (status ${status}): ${complaints}")
  endif()
  file(READ ${OUTDIR}/${name}.svg svg)
  if(NOT svg MATCHES "<svg")
    message(FATAL_ERROR "dot made no SVG of ${name}.dot")
  endif()
endforeach()
