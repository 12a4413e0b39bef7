# Turns the export list that the mingw-w64 linker wrote for a DLL
# (--output-def: "    name @ordinal [DATA]" a line) into a module-definition
# file in Microsoft's syntax, then makes the DLL's import library for MSVC's
# linker from it.
#
#   cmake -DIN=link.def -DOUT=name.def -DLIBRARY=name.dll -DLINKER=lld-link
#         -DIMPORT_LIBRARY=name.lib -P QorImportLibrary.cmake
cmake_policy(VERSION 3.25)

file(STRINGS ${IN} lines)
set(exports "")
foreach(line IN LISTS lines)
  # The ordinals are the linker's own numbering: the import library names
  # every export by name, so they are left out.
  if(line MATCHES "^[ \t]+([^ \t]+)[ \t]+@[ \t]*[0-9]+([ \t]+DATA)?")
    set(name ${CMAKE_MATCH_1})
    set(data "${CMAKE_MATCH_2}")
    if(name MATCHES "@")
      # A decorated __stdcall name: the GNU form leaves out the underscore
      # that Microsoft's syntax writes, and whether the table has it is not
      # said here.
      message(FATAL_ERROR "${IN}: a __stdcall export (${name}), which this does not convert")
    endif()
    string(APPEND exports "    ${name}${data}\n")
  elseif(line MATCHES "^[ \t]+[^ \t]")
    message(FATAL_ERROR "${IN}: an export line of a form not read here: ${line}")
  endif()
endforeach()
if(exports STREQUAL "")
  message(FATAL_ERROR "${IN}: no exports")
endif()
file(WRITE ${OUT} "LIBRARY ${LIBRARY}\nEXPORTS\n${exports}")
# Given no objects, lld-link writes the import library alone.
get_filename_component(dir ${IMPORT_LIBRARY} DIRECTORY)
execute_process(COMMAND ${LINKER} /nologo /machine:x86 /def:${OUT} /implib:${IMPORT_LIBRARY}
                        /out:${dir}/${LIBRARY} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${LINKER} failed on ${OUT}")
endif()
