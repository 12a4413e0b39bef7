# The README shows some files whole: each must appear in it verbatim, so
# that what a reader copies is what the tests build and run.
#
#   cmake -DREADME=README.md -DFILES="a,b" -P readme_check.cmake

cmake_policy(VERSION 3.25)

file(READ ${README} readme)
string(REPLACE "\r\n" "\n" readme "${readme}")
string(REPLACE "," ";" files "${FILES}")
foreach(path IN LISTS files)
  file(READ ${path} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(FIND "${readme}" "${text}" at)
  if(at LESS 0)
    message(FATAL_ERROR "${README} does not show ${path} as it is")
  endif()
endforeach()
