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

# Writes `text` to `file` only when it differs, so that a new configure does
# not relink what depends on the file.
function(qor_write_if_changed file text)
  set(old "")
  if(EXISTS ${file})
    file(READ ${file} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${file} "${text}")
  endif()
endfunction()

# On Windows the DLL's exports are named by module-definition files made from
# the same list, one for each toolchain's syntax. A __stdcall function keeps
# its decorated name in the export table (`_zm4GRAPHVersion@0`), as MSVC
# exports it.
# - <name>-mingw.def, which the mingw-w64 linker reads: GNU tools add the
#   leading underscore themselves, so the `==` form gives the table name
#   while the symbol stays the one a caller's declaration refers to.
# - <name>.def, in Microsoft's syntax (shipped, read by `lib /def:`): a
#   decorated stdcall name is written whole, underscore included; a C name
#   bare. The import libraries for MSVC's linker are made from it.
function(qor_write_module_definition target names)
  set(gnu "")
  set(microsoft "")
  foreach(name IN LISTS names)
    if(name MATCHES "^_(.+@[0-9]+)$")
      string(APPEND gnu "    ${CMAKE_MATCH_1} == ${name}\n")
    else()
      string(APPEND gnu "    ${name}\n")
    endif()
    string(APPEND microsoft "    ${name}\n")
  endforeach()
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  set(def ${PROJECT_BINARY_DIR}/${output}-mingw.def)
  qor_write_if_changed(${def} "LIBRARY ${output}.dll\nEXPORTS\n${gnu}")
  qor_write_if_changed(${PROJECT_BINARY_DIR}/${output}.def
                       "LIBRARY ${output}.dll\nEXPORTS\n${microsoft}")
  target_sources(${target} PRIVATE ${def})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${def})
  qor_msvc_import_library(${target} ${PROJECT_BINARY_DIR}/${output}.def)
endfunction()

# The import libraries for MSVC's linker (<name>.lib beside <name>.dll.a).
# The mingw-w64 import library does not serve there: its members are whole
# objects with code, without the mark that they are safe for /SAFESEH, which
# MSVC's linker then refuses; lld-link writes the short import members that
# MSVC's own tools write, which hold no code. (lld-link given a
# module-definition file and no objects writes the import library alone.)
# qor_msvc_import_library(target [def]): from `def`, in Microsoft's syntax,
# for qorgraph, whose exports its module-definition files name; without it,
# for the stand-ins, which export with __declspec(dllexport), from the list
# their mingw-w64 link writes (--output-def), turned into Microsoft's syntax
# by cmake/QorImportLibrary.cmake. The target's QOR_MSVC_IMPORT_LIBRARY names
# the library made, for the install rules.
if(WIN32)
  find_program(QOR_LLD_LINK NAMES lld-link lld-link-14)
  if(NOT QOR_LLD_LINK)
    message(FATAL_ERROR "lld-link not found (apt-get install lld): "
                        "it makes the import libraries for MSVC's linker")
  endif()
endif()
function(qor_msvc_import_library target)
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  set(lib ${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${output}.lib)
  if(ARGC GREATER 1)
    set(def ${ARGV1})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${QOR_LLD_LINK} /nologo /machine:x86 /def:${def} /implib:${lib}
              /out:${CMAKE_ARCHIVE_OUTPUT_DIRECTORY}/${output}.dll
      BYPRODUCTS ${lib} VERBATIM)
  else()
    set(link_def ${PROJECT_BINARY_DIR}/${output}-link.def)
    target_link_options(${target} PRIVATE -Wl,--output-def,${link_def})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DIN=${link_def} -DOUT=${PROJECT_BINARY_DIR}/${output}.def
              -DLIBRARY=${output}.dll -DLINKER=${QOR_LLD_LINK} -DIMPORT_LIBRARY=${lib}
              -P ${PROJECT_SOURCE_DIR}/cmake/QorImportLibrary.cmake
      BYPRODUCTS ${lib} VERBATIM)
  endif()
  set_property(TARGET ${target} PROPERTY QOR_MSVC_IMPORT_LIBRARY ${lib})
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
