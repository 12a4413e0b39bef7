# Faults in the source and on the command line, one run of qorfold each:
# each must end with its own message and exit status, never with a crash,
# and write nothing on standard output. Sources go through a file, since a
# Windows command line cannot carry the longest of them.
#
#   cmake -DPROGRAM=qorfold [-DEMULATOR=runner] -DWORKDIR=dir -DVERSION=1.90.331
#         [-DGROUPS=n -DGROUP=k] -P error_cases.cmake
#
# With GROUPS, only every n-th case from the k-th on runs, so that n tests
# can share the cases where starting a program is slow (under an emulator).

cmake_policy(VERSION 3.25)

if(NOT DEFINED GROUPS)
  set(GROUPS 1)
  set(GROUP 0)
endif()
set(source case${GROUP}.qf)
set_property(GLOBAL PROPERTY failures "")
set_property(GLOBAL PROPERTY cases 0)

# True (in `var`) when the next case is this group's.
function(take_case var)
  get_property(n GLOBAL PROPERTY cases)
  math(EXPR next "${n} + 1")
  set_property(GLOBAL PROPERTY cases ${next})
  math(EXPR group "${n} % ${GROUPS}")
  if(group EQUAL GROUP)
    set(${var} TRUE PARENT_SCOPE)
  else()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# check_run(<status> <expected stderr> <expected stdout> <args...>)
function(check_run want_status want_err want_out)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN}
    WORKING_DIRECTORY ${WORKDIR}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REPLACE "\r\n" "\n" out "${out}")
  string(REPLACE "\r\n" "\n" err "${err}")
  if(NOT status STREQUAL "${want_status}" OR NOT out STREQUAL "${want_out}"
     OR NOT err MATCHES "^${want_err}")
    string(SUBSTRING "${ARGN}" 0 80 shown)
    set_property(GLOBAL APPEND_STRING PROPERTY failures
                 "\n${shown}...: status ${status}, stdout [${out}], stderr [${err}]")
  endif()
endfunction()

# A regular expression that matches `text` literally.
function(literal text var)
  string(REGEX REPLACE "([][.*+?^$()|\\\\])" "\\\\\\1" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# source_error(<source text> <line> <message>): exit 1 and exactly that error.
function(source_error text line message)
  take_case(mine)
  if(mine)
    file(WRITE ${WORKDIR}/${source} "${text}")
    literal("${source}:${line}: error: ${message}\n" pattern)
    check_run(1 "${pattern}$" "" ${source})
  endif()
endfunction()

# source_ok(<source text> <stdout>): accepted, printing exactly that.
function(source_ok text want_out)
  take_case(mine)
  if(mine)
    file(WRITE ${WORKDIR}/${source} "${text}")
    check_run(0 "$" "${want_out}" ${source})
  endif()
endfunction()

# command_case(<status> <expected stderr> <expected stdout> <args...>)
function(command_case want_status want_err want_out)
  take_case(mine)
  if(mine)
    check_run("${want_status}" "${want_err}" "${want_out}" ${ARGN})
  endif()
endfunction()

source_error("print (3 * 4" 1 "expected ')', found the end of the source")
source_error("print 1\nprint \"abc\n" 2 "the string lacks its closing quote")
source_error("print \"a\\qb\"" 1 "unknown escape \\q (the escapes are \\\", \\\\ and \\xHH)")
source_error("print \"a\\x00\"" 1 "a string cannot hold a zero byte")
# A message shows a control byte by its escape, never raw: a backslash at the
# end of the source is a string without its closing quote, not an escape.
source_error("print \"a\\" 1 "the string lacks its closing quote")
source_error("print \"a\\\nb\"" 1 "the string lacks its closing quote")
string(ASCII 1 control)
source_error("print \"a\\${control}\"" 1
             "unknown escape \\ before '\\x01' (the escapes are \\\", \\\\ and \\xHH)")
source_error("print 1 @ 2" 1 "unexpected character '@'")
source_error("print 1." 1 "a digit must follow the point of 1.")
source_error("for i := 1 to 2 do\nprint i" 2 "expected 'end', found the end of the source")
source_error("const A = 1\na := 2" 2 "'a' is a constant; it cannot be assigned")
source_error("const N = 1\nfor n := 1 to 2 do\nend" 2 "'n' is a constant; it cannot be a loop variable")
source_error("x = 1" 1 "expected ':=' after 'x', found '='")
source_error("print 1 print 2" 1 "expected the end of the statement, found 'print'")
source_error("1 + 2" 1 "expected a statement, found '1'")
source_error("print" 1 "expected an expression, found the end of the source")
source_error("while true do\nprint 1\nend\nend" 4 "expected a statement, found 'end'")

# No nesting limit: depth costs heap, not stack (the scale test runs the
# largest sources). What is refused is refused for what it is.
string(REPEAT "(" 1000 open)
string(REPEAT ")" 1000 close)
source_ok("print ${open}1${close}" "1\n")
source_error("print ${open}1" 1 "expected ')', found the end of the source")
string(REPEAT "- " 1000 minus)
source_ok("print ${minus}-x" "${minus}-x\n")
string(REPEAT "1 ** " 1000 powers)
source_ok("print ${powers}x" "${powers}x\n")
string(REPEAT "f(" 1000 calls)
string(REPEAT ")" 1000 close)
source_ok("print ${calls}x${close}" "${calls}x${close}\n")
source_error("print ${calls}x" 1 "expected ')', found the end of the source")
string(REPEAT "while x do\n" 1000 loops)
string(REPEAT "end\n" 1000 ends)
source_ok("${loops}print x\n${ends}" "x\n")
source_error("${loops}print x\n" 1002 "expected 'end', found the end of the source")
string(REPEAT " + x" 1000 chain)
source_ok("print x${chain}" "x${chain}\n")
string(REPEAT " + 1" 100000 chain)
source_ok("print 1${chain}" "100001\n")

# INTEGER literals end at 2^31 - 1; larger integer literals are reals with
# no decimals. 2147483648 right after a prefix minus is the INTEGER
# -2147483648 wherever the minus takes it alone: not before `**`, which binds
# tighter, and not through parentheses. Printed reals read back as the same
# value and decimals: a count after a colon where the decimals shown cannot
# give the value, or where a text without a point would be an INTEGER.
# Each case: source, folded output, output with --no-fold.
set(minus_cases
  "-2147483648, - -2147483648|-2147483648, 2147483648|-2147483648, - -2147483648"
  "-2147483648 ** 2|-4611686018427387904.00|-2147483648 ** 2"
  "-2147483648 ** 0.5|-46340.95001184158:2|-2147483648 ** 0.5"
  "(-2147483648) ** 2|4611686018427387904.00|(-2147483648) ** 2"
  "2 ** -2147483648 ** 0|0.50|2 ** -2147483648 ** 0"
  "1-2147483648, 1 - -2147483648|-2147483647, 2147483649|1 - 2147483648, 1 - -2147483648"
  "-(2147483648), -2147483649, -02147483648|-2147483648:0, -2147483649, -2147483648|-(2147483648), -2147483649, -2147483648"
  "2147483648, 4294967294, 99999999999999999999|2147483648, 4294967294, 100000000000000000000|2147483648, 4294967294, 100000000000000000000"
  "2147483647 * 2, 6 * 2, -2147483648 * 1|4294967294, 12:0, -2147483648:0|2147483647 * 2, 6 * 2, -2147483648 * 1"
  "1 / 3, 0.1 + 0.2, -(1 / 3)|0.3333333333333333:2, 0.30000000000000004:1, -0.3333333333333333:2|1 / 3, 0.1 + 0.2, -(1 / 3)"
  "0.3333333333333333:2, 12:0, 0.5:3, 2147483648:0|0.3333333333333333:2, 12:0, 0.500, 2147483648|0.3333333333333333:2, 12:0, 0.500, 2147483648")
foreach(case IN LISTS minus_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 text)
  list(GET parts 1 folded)
  list(GET parts 2 unfolded)
  source_ok("print ${text}" "${folded}\n")
  command_case(0 "$" "${unfolded}\n" --no-fold -e "print ${text}")
endforeach()
source_error("print 1:32768" 1 "the decimal count of 1:32768 is out of range")
source_error("print 12:" 1 "unexpected character ':'")
string(REPEAT "0" 400 zeros)
source_error("print 0.${zeros}1" 1
             "the real 0.00000000000000000000000000000000000000... is out of range")
source_error("print 1${zeros}.0" 1
             "the real 1000000000000000000000000000000000000000... is out of range")
source_ok("print 0.${zeros}" "0.${zeros}\n")
string(REPEAT "1234567890" 100000 digits)
source_error("print ${digits}" 1
             "the integer 1234567890123456789012345678901234567890... is out of range")
source_error("print ${digits}." 1
             "a digit must follow the point of 1234567890123456789012345678901234567890...")
source_error("print 1.${digits}" 1
             "the real 1.12345678901234567890123456789012345678... has too many digits")
source_error("print 1 x${digits}" 1
             "expected the end of the statement, found 'x123456789012345678901234567890123456789...'")

# A warning reports the true source line, though a node keeps only 16 bits
# of it (70001 would read as 4465).
function(source_warns text line code want_out)
  take_case(mine)
  if(mine)
    file(WRITE ${WORKDIR}/${source} "${text}")
    literal("${source}:${line}: warning ${code}: " pattern)
    check_run(0 "${pattern}[^\n]*\n$" "${want_out}" ${source})
  endif()
endfunction()
string(REPEAT "\n" 70000 lines)
source_warns("${lines}print 1 / 0" 70001 0x4000006C "1 / 0\n")
source_warns("${lines}\nprint not 1" 70002 0x4000006D "not 1\n")

# The command line.
command_case(0 "$" "3\n" -e "print 1 + 2")
literal("-e:1: error: expected an expression, found the end of the source\n" pattern)
command_case(1 "${pattern}$" "" -e "print")
command_case(2 "qorfold: no source given\n" "")
command_case(2 "qorfold: unknown option or missing value: --bogus\n" "" --bogus x.qf)
command_case(2 "qorfold: unknown option or missing value: --dot\n" "" -e "print 1" --dot)
command_case(2 "qorfold: cannot read no-such-file.qf: No such file or directory\n$" ""
             no-such-file.qf)
command_case(2 "qorfold: cannot read \\.: Is a directory\n$" "" .)
# The version export answers the project's version.
string(REPLACE "." ";" version_parts "${VERSION}")
list(GET version_parts 0 major)
list(GET version_parts 1 minor)
list(GET version_parts 2 build)
command_case(0 "$" "qorfold, with qorgraph ${major}.${minor} build ${build}\n" --version)
command_case(3 "qorfold: cannot write no-such-dir/x.dot: No such file or directory\n$" "1\n"
             -e "print 1" --dot no-such-dir/x.dot)
command_case(3 "qorfold: cannot write \\.: Is a directory\n$" "1\n" -e "print 1" --dot .)

# A failed write ends the run with status 3 and one line that names the
# output and the system's reason. /dev/full (Linux) fails every write.
# check_full(<stdout|stderr|none> <status> <expected stderr> <args...>)
function(check_full stream want_status want_err)
  take_case(mine)
  if(NOT mine OR NOT EXISTS /dev/full OR EMULATOR)
    return()
  endif()
  if(stream STREQUAL "none")
    execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${WORKDIR}
      RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
  elseif(stream STREQUAL "stdout")
    execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${WORKDIR}
      RESULT_VARIABLE status OUTPUT_FILE /dev/full ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${PROGRAM} ${ARGN} WORKING_DIRECTORY ${WORKDIR}
      RESULT_VARIABLE status OUTPUT_VARIABLE err ERROR_FILE /dev/full)
  endif()
  if(NOT status STREQUAL "${want_status}" OR NOT err STREQUAL "${want_err}")
    set_property(GLOBAL APPEND_STRING PROPERTY failures
                 "\n${ARGN} (${stream} full): status ${status}, [${err}]")
  endif()
endfunction()
set(full "qorfold: cannot write standard output: No space left on device\n")
check_full(stdout 3 "${full}" -e "print 1")
check_full(stdout 3 "${full}" -e "print 1" --dump)
check_full(stdout 3 "${full}" -e "print 1" --dot -)
check_full(stdout 3 "${full}" --help)
check_full(stdout 3 "${full}" --version)
check_full(stdout 3 "-e:1: error: constant list: the values are not all of one type\n${full}"
           -e "const A = 1, B = \"b\"\nprint 1")
check_full(stdout 0 "" -e "const A = 1")
check_full(stderr 3 "" -e "print")
check_full(stderr 3 "1 / 0\n" -e "print 1 / 0")
check_full(stderr 3 "" --bogus)
check_full(none 3 "qorfold: cannot write /dev/full: No space left on device\n" -e "print 1" --dot /dev/full)
command_case(2 "qorfold: one source only\n" "" -e "print 1" -e "print 2")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "cases that failed:${failures}")
endif()
