# Faults in the source and on the command line, one run of qorfold each:
# each must end with its own message and exit status, never with a crash,
# and write nothing on standard output. Sources go through a file, since a
# Windows command line cannot carry the longest of them.
#
#   cmake -DPROGRAM=qorfold [-DEMULATOR=runner] -DWORKDIR=dir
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
source_error("print 1 @ 2" 1 "unexpected character '@'")
source_error("print 2147483648" 1 "the integer 2147483648 is out of range")
source_error("print 1." 1 "a digit must follow the point of 1.")
source_error("for i := 1 to 2 do\nprint i" 2 "expected 'end', found the end of the source")
source_error("const A = 1\na := 2" 2 "'a' is a constant; it cannot be assigned")
source_error("const N = 1\nfor n := 1 to 2 do\nend" 2 "'n' is a constant; it cannot be a loop variable")
source_error("x = 1" 1 "expected ':=' after 'x', found '='")
source_error("print 1 print 2" 1 "expected the end of the statement, found 'print'")
source_error("1 + 2" 1 "expected a statement, found '1'")
source_error("print" 1 "expected an expression, found the end of the source")
source_error("while true do\nprint 1\nend\nend" 4 "expected a statement, found 'end'")

# Nesting: 200 levels are followed, one more is refused, however deep the
# source goes; so is an operator tree deeper than 200 that does not fold.
string(REPEAT "(" 199 open)
string(REPEAT ")" 199 close)
source_ok("print ${open}1${close}" "1\n")
source_error("print (${open}1)${close}" 1 "nested deeper than 200 levels")
string(REPEAT "(" 100000 open)
source_error("print ${open}" 1 "nested deeper than 200 levels")
string(REPEAT "-" 100000 minus)
source_error("print ${minus}1" 1 "nested deeper than 200 levels")
string(REPEAT "2 ** " 100000 powers)
source_error("print ${powers}2" 1 "nested deeper than 200 levels")
string(REPEAT "for i := 1 to 2 do\n" 300 loops)
source_error("${loops}" 201 "nested deeper than 200 levels")
string(REPEAT " + x" 199 chain)
source_ok("print x${chain}" "x${chain}\n")
string(REPEAT " + x" 200 chain)
source_error("print x${chain}" 1 "expression nested deeper than 200 levels")
string(REPEAT " + 1" 100000 chain)
source_ok("print 1${chain}" "100001\n")

# The command line.
command_case(0 "$" "3\n" -e "print 1 + 2")
literal("-e:1: error: expected an expression, found the end of the source\n" pattern)
command_case(1 "${pattern}$" "" -e "print")
command_case(2 "qorfold: no source given\n" "")
command_case(2 "qorfold: unknown option or missing value: --bogus\n" "" --bogus x.qf)
command_case(2 "qorfold: unknown option or missing value: --dot\n" "" -e "print 1" --dot)
command_case(2 "qorfold: cannot read no-such-file.qf\n$" "" no-such-file.qf)
command_case(2 "qorfold: one source only\n" "" -e "print 1" -e "print 2")

get_property(failures GLOBAL PROPERTY failures)
if(failures)
  message(FATAL_ERROR "cases that failed:${failures}")
endif()
