# The folders' "may use" column of HACKING.md: each folder of the library
# includes headers of only the folders listed for it here (by the
# `#include "folder/..."` form; a folder's own headers and the public
# <qorgraph/...> headers are always allowed), and the examples include none
# of the library's folders at all. The host's own headers (<qorerr.h>,
# <qorsrtl.h>, ... : any <qor*.h> but the public ones) are reached only from
# host/, the one folder that says what the library imports; the stand-ins and
# the examples, which are hosts themselves, include them freely.
#
#   cmake -DSOURCE=<source dir> -P layout.cmake

cmake_policy(VERSION 3.25)
set(library_folders graph fold symtab pool fp host util standins)
set(uses_graph fp host util)
set(uses_fold graph fp host util)
set(uses_symtab graph host util)
set(uses_pool host util)
set(uses_fp "")
set(uses_host "")
set(uses_util host)
set(uses_standins "")
set(uses_examples "")
set(host_headers_from host standins examples)
set(faults "")
foreach(folder IN LISTS library_folders ITEMS examples)
  file(GLOB_RECURSE files ${SOURCE}/${folder}/*.h ${SOURCE}/${folder}/*.cpp ${SOURCE}/${folder}/*.c)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${SOURCE} ${file})
    if(NOT folder IN_LIST host_headers_from)
      file(STRINGS ${file} host_includes REGEX "^#include <qor")
      foreach(line IN LISTS host_includes)
        if(NOT line MATCHES "^#include <qorgraph(/|\\.h>|\\.hpp>)")
          string(APPEND faults "  ${name}: ${line} (the host is reached through host/)\n")
        endif()
      endforeach()
    endif()
    file(STRINGS ${file} includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([a-z_]+)/" used "${line}")
      set(used ${CMAKE_MATCH_1})
      if(used STREQUAL folder OR NOT used IN_LIST library_folders)
        continue()
      endif()
      if(NOT used IN_LIST uses_${folder})
        string(APPEND faults "  ${name}: ${line} (${folder}/ may use: ${uses_${folder}})\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "includes outside the folders' roles (HACKING.md):\n${faults}")
endif()
message(STATUS "every include within its folder's role")
