# Build settings shared by every target of the project.

# Warnings for the project's own code (not for GoogleTest's).
add_library(qor_warnings INTERFACE)
target_compile_options(qor_warnings INTERFACE
  -Wall -Wextra -Wswitch -Wshadow -Wcast-align -Wundef
  $<$<BOOL:${QOR_WERROR}>:-Werror>)

# The exported names of qorgraph, collected family by family with
# qor_exports() and compared with the library's dynamic symbols by a test.
if(WIN32)
  set(QOR_VERSION_EXPORT "_zm4GRAPHVersion@0")
else()
  set(QOR_VERSION_EXPORT "zm4GRAPHVersion")
endif()

function(qor_exports)
  set_property(GLOBAL APPEND PROPERTY QORGRAPH_EXPORTS ${ARGN})
endfunction()

# Writes the collected names to ${PROJECT_BINARY_DIR}/qorgraph.exports, one
# per line, sorted, and makes them the only symbols `target` exports: on ELF
# through a linker version script, so that no template instantiation of the
# standard library leaks out beside them.
function(qor_finish_exports target)
  get_property(names GLOBAL PROPERTY QORGRAPH_EXPORTS)
  list(SORT names)
  list(JOIN names "\n" text)
  file(WRITE ${PROJECT_BINARY_DIR}/qorgraph.exports "${text}\n")
  if(NOT WIN32)
    list(JOIN names ";\n    " globals)
    file(WRITE ${PROJECT_BINARY_DIR}/qorgraph.map
         "{\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
    target_link_options(${target} PRIVATE
      -Wl,--version-script=${PROJECT_BINARY_DIR}/qorgraph.map)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_BINARY_DIR}/qorgraph.map)
  endif()
  list(LENGTH names count)
  set(QORGRAPH_EXPORT_COUNT ${count} PARENT_SCOPE)
endfunction()
