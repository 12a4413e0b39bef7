# qorfold at scale: a flat sum of names, a constant sum, deep parentheses and
# deeply nested loops each build, fold and print under the default stack.
# The parser, the printer and the DOT writer keep their place on the heap,
# so a crash here means a walk that recurses as deep as its input.
#
#   cmake -DPROGRAM=qorfold [-DEMULATOR=runner] -DWORKDIR=dir [-DSHRINK=n]
#         -P scale_check.cmake
#
# SHRINK divides the length of the flat sums, never the depths, which are
# what the stack would feel. The library grows the node array and the symbol
# table by fixed steps (7281 records, 32 items); where reallocation always
# copies the whole block (AddressSanitizer, the Windows heap that wine runs,
# and the checked build, which moves the array on purpose) a long flat sum makes that growth quadratic: a million names take
# two minutes under AddressSanitizer, ten seconds under wine.

cmake_policy(VERSION 3.25)

if(NOT DEFINED SHRINK)
  set(SHRINK 1)
endif()
math(EXPR terms "1000000 / ${SHRINK}")
set(depth 100000)
math(EXPR less "${terms} - 1")
set(failures "")

# run_case(<name> <source> <expected stdout> [options...]): status 0, no
# diagnostics, exactly that output.
function(run_case name text want)
  file(WRITE ${WORKDIR}/${name}.qf "${text}")
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN} ${name}.qf
    WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  if(NOT status STREQUAL "0" OR NOT err STREQUAL "" OR NOT out STREQUAL "${want}")
    string(SUBSTRING "${out}" 0 200 shown)
    string(SUBSTRING "${err}" 0 400 complaint)
    set(failures "${failures}\n${name}: status ${status}, stdout [${shown}...], stderr [${complaint}]"
        PARENT_SCOPE)
  endif()
  file(REMOVE ${WORKDIR}/${name}.qf)
endfunction()

# Sources are doubled up from a short piece, so that building them stays quick.
function(repeated piece count var)
  string(REPEAT "${piece}" ${count} text)
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

repeated(" + a" ${less} names)
run_case(scale_names "print a${names}\n" "a${names}\n")

repeated(" + 1" ${less} ones)
run_case(scale_constants "print 1${ones}\n" "${terms}\n")

repeated("(" ${depth} open)
repeated(")" ${depth} close)
run_case(scale_parentheses "print ${open}x + 1${close}\n" "x + 1\n")

repeated("while x do\n" ${depth} loops)
repeated("end\n" ${depth} ends)
run_case(scale_loops "${loops}print x\n${ends}" "x\n")
# The DOT writer over the same graph: one box per node, the last one there.
math(EXPR last "2 * ${depth} + 2")
file(WRITE ${WORKDIR}/scale_dot.qf "${loops}print x\n${ends}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --dot scale.dot scale_dot.qf
  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
file(READ ${WORKDIR}/scale.dot dot)
if(NOT status STREQUAL "0" OR NOT dot MATCHES "\n  n${last} \\[" OR NOT dot MATCHES "}\n$")
  set(failures "${failures}\nscale_dot: status ${status}, stderr [${err}]")
endif()
file(REMOVE ${WORKDIR}/scale_dot.qf ${WORKDIR}/scale.dot)

# Prefix operators and calls nest as deep as parentheses do.
repeated("- " ${depth} minus)
run_case(scale_prefix "print ${minus}-x\n" "${minus}-x\n")
repeated("f(" ${depth} calls)
run_case(scale_calls "print ${calls}x${close}\n" "${calls}x${close}\n")

if(failures)
  message(FATAL_ERROR "qorfold at scale (sums divided by ${SHRINK}):${failures}")
endif()
