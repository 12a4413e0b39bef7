# The ABI version of each shared library in DIR (ELF): the file
# lib<name>.so.<version>, whose SONAME is lib<name>.so.<major>, with the
# SONAME link and the development link lib<name>.so both leading to it; the
# library's own dependencies on the stand-ins name their SONAMEs. (What the
# version export answers is tested through qorfold --version.)
#
#   cmake -DDIR=lib -DNAMES=a,b -DVERSION=1.90.331 -DOBJDUMP=objdump -P abi_version.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "," ";" NAMES "${NAMES}")
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)

function(dynamic_section file out)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

foreach(name IN LISTS NAMES)
  set(real ${DIR}/lib${name}.so.${VERSION})
  if(NOT EXISTS ${real} OR IS_SYMLINK ${real})
    message(SEND_ERROR "no library file ${real}")
    continue()
  endif()
  dynamic_section(${real} text)
  string(REGEX MATCH "SONAME +([^\n]+)" found "${text}")
  if(NOT CMAKE_MATCH_1 STREQUAL "lib${name}.so.${major}")
    message(SEND_ERROR "${real}: SONAME '${CMAKE_MATCH_1}', expected lib${name}.so.${major}")
  endif()
  foreach(link lib${name}.so.${major} lib${name}.so)
    file(REAL_PATH ${DIR}/${link} target)
    file(REAL_PATH ${real} want)
    if(NOT IS_SYMLINK ${DIR}/${link} OR NOT target STREQUAL want)
      message(SEND_ERROR "${DIR}/${link} does not lead to ${real}")
    endif()
  endforeach()
  if(name STREQUAL "qorgraph")
    foreach(standin qorerr qorcfe)
      if(NOT text MATCHES "NEEDED +lib${standin}\\.so\\.${major}\n")
        message(SEND_ERROR "${real} does not depend on lib${standin}.so.${major}:\n${text}")
      endif()
    endforeach()
  endif()
endforeach()
