# The ABI version every shared library of the project carries. On ELF: the
# SONAME lib<name>.so.<major>, the file lib<name>.so.<version> and the
# development link lib<name>.so. On Windows: a version resource with the same
# version, which Explorer and installers show.
if(WIN32)
  enable_language(RC)
endif()

set(QOR_ABI_VERSION ${PROJECT_VERSION_MAJOR})

# The version export answers the same version: its parts reach the library's
# code through a header written here, in ${PROJECT_BINARY_DIR}/generated.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in
               ${PROJECT_BINARY_DIR}/generated/qorgraph_version.h @ONLY)

# qor_version_library(target "description"): versions `target` as above.
function(qor_version_library target description)
  set_target_properties(${target} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${QOR_ABI_VERSION})
  if(NOT WIN32)
    return()
  endif()
  get_target_property(output ${target} OUTPUT_NAME)
  if(NOT output)
    set(output ${target})
  endif()
  set(QOR_RC_FILE_NAME ${output}.dll)
  set(QOR_RC_INTERNAL_NAME ${output})
  set(QOR_RC_DESCRIPTION "${description}")
  set(QOR_RC_MAJOR ${PROJECT_VERSION_MAJOR})
  set(QOR_RC_MINOR ${PROJECT_VERSION_MINOR})
  set(QOR_RC_PATCH ${PROJECT_VERSION_PATCH})
  set(rc ${PROJECT_BINARY_DIR}/version/${output}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
