# Every line of a `sh` block of PAGE (docs/windows.md) is a line of SCRIPT
# (tests/msvc/run.sh, which .ci/run runs): the page shows the commands CI
# runs, and fails here when either changes alone.
#
#   cmake -DPAGE=docs/windows.md -DSCRIPT=tests/msvc/run.sh -P page_commands.cmake
cmake_policy(VERSION 3.25)

file(STRINGS ${SCRIPT} script_lines)
set(script "")
foreach(line IN LISTS script_lines)
  string(STRIP "${line}" line)
  list(APPEND script "${line}")
endforeach()

file(STRINGS ${PAGE} page_lines)
set(in_block FALSE)
set(shown 0)
set(missing "")
foreach(line IN LISTS page_lines)
  if(line STREQUAL "```sh")
    set(in_block TRUE)
  elseif(line MATCHES "^```")
    set(in_block FALSE)
  elseif(in_block)
    string(STRIP "${line}" line)
    math(EXPR shown "${shown} + 1")
    if(NOT line IN_LIST script)
      string(APPEND missing "  ${line}\n")
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} shows commands that ${SCRIPT} does not run:\n${missing}")
endif()
if(shown EQUAL 0)
  message(FATAL_ERROR "${PAGE} shows no commands in sh blocks")
endif()
message(STATUS "${shown} commands of ${PAGE}, each run by ${SCRIPT}")
