# Build settings shared by every target of the project.

# Warnings for the project's own code (not for GoogleTest's).
add_library(qor_warnings INTERFACE)
target_compile_options(qor_warnings INTERFACE
  -Wall -Wextra -Wswitch -Wshadow -Wcast-align -Wundef
  $<$<BOOL:${QOR_WERROR}>:-Werror>)

# No export of the project's shared libraries is ever replaced by another
# definition at load time: they are reached through their plain C interfaces.
# Saying so lets the compiler call and inline an export from the same file
# directly instead of through the PLT (on ELF; a DLL binds its own calls
# anyway). It matters most in the runtime library's constant objects, whose
# methods call each other on every fold.
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-fno-semantic-interposition)
endif()

# The symbol version of the ELF exports: a later ABI adds a node after it.
set(QOR_SYMBOL_VERSION QORGRAPH_1)

# The exported names of qorgraph are the functions its public headers declare
# with QOR_API: the declaration is the one place an export is named.
# qor_export_names(out) reads them from include/qorgraph/*.h (configure runs
# again when a header changes). The __stdcall version function, which takes
# no arguments, is exported under its decorated name on Windows
# (`_zm4GRAPHVersion@0`); a test compares the names with the library's
# dynamic symbols.
function(qor_export_names out)
  file(GLOB headers ${PROJECT_SOURCE_DIR}/include/qorgraph/*.h)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${headers})
  set(names "")
  foreach(header IN LISTS headers)
    file(STRINGS ${header} lines REGEX "^QOR_API ")
    foreach(line IN LISTS lines)
      if(line MATCHES " QOR_STDCALL ([A-Za-z_][A-Za-z0-9_]*)\\(void\\);")
        if(WIN32)
          list(APPEND names _${CMAKE_MATCH_1}@0)
        else()
          list(APPEND names ${CMAKE_MATCH_1})
        endif()
      elseif(line MATCHES " QOR_CALL ([A-Za-z_][A-Za-z0-9_]*)\\(")
        list(APPEND names ${CMAKE_MATCH_1})
      else()
        message(FATAL_ERROR "${header}: an export without QOR_CALL, or a __stdcall one "
                            "with arguments, whose decorated name this does not make: ${line}")
      endif()
    endforeach()
  endforeach()
  list(SORT names)
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# On Windows the DLL's exports are named by a module-definition file made from
# the same list. A __stdcall function keeps its decorated name in the export
# table (`_zm4GRAPHVersion@0`); the `==` form gives that table name while the
# import library keeps the symbol a caller's declaration refers to, so code
# built against the header links and imports the function by that name.
function(qor_write_module_definition target names)
  set(lines "")
  foreach(name IN LISTS names)
    if(name MATCHES "^_(.+@[0-9]+)$")
      string(APPEND lines "    ${CMAKE_MATCH_1} == ${name}\n")
    else()
      string(APPEND lines "    ${name}\n")
    endif()
  endforeach()
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  set(def ${PROJECT_BINARY_DIR}/${output}.def)
  # Rewritten only when the list changes, so a new configure does not relink.
  set(text "LIBRARY ${output}.dll\nEXPORTS\n${lines}")
  set(old "")
  if(EXISTS ${def})
    file(READ ${def} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${def} "${text}")
  endif()
  target_sources(${target} PRIVATE ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def})
endfunction()

# Writes the export names to ${PROJECT_BINARY_DIR}/qorgraph.exports, one
# per line, sorted, and makes them the only symbols `target` exports: on ELF
# through a linker version script, so that no template instantiation of the
# standard library leaks out beside them, each under the symbol version
# QOR_SYMBOL_VERSION; on Windows through the module-definition file above.
function(qor_finish_exports target)
  qor_export_names(names)
  list(JOIN names "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/qorgraph.exports "${text}\n")
  if(NOT WIN32)
    list(JOIN names ";\n    " globals)
    file(WRITE ${PROJECT_BINARY_DIR}/qorgraph.map
         "${QOR_SYMBOL_VERSION} {\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_BINARY_DIR}/qorgraph.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_BINARY_DIR}/qorgraph.map)
  else()
    qor_write_module_definition(${target} "${names}")
  endif()
endfunction()
