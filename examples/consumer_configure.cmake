# The configure command line of the consumer project (examples/consumer),
# built the way the library was: its generator, compiler, toolchain, build
# type and flags, since a sanitizer build's libraries need the consumer built
# the same way. Reads GENERATOR and, where set, C_COMPILER, CXX_COMPILER,
# TOOLCHAIN, BUILD_TYPE, C_FLAGS, CXX_FLAGS and LINK_FLAGS; arguments after `build` are appended.
function(qor_consumer_configure out source build)
  set(configure -S ${source} -B ${build} -G ${GENERATOR} ${ARGN})
  foreach(setting "C_COMPILER;CMAKE_C_COMPILER" "CXX_COMPILER;CMAKE_CXX_COMPILER"
                  "TOOLCHAIN;CMAKE_TOOLCHAIN_FILE" "BUILD_TYPE;CMAKE_BUILD_TYPE"
                  "C_FLAGS;CMAKE_C_FLAGS" "CXX_FLAGS;CMAKE_CXX_FLAGS"
                  "LINK_FLAGS;CMAKE_EXE_LINKER_FLAGS")
    list(GET setting 0 variable)
    list(GET setting 1 cache)
    if(${variable})
      list(APPEND configure "-D${cache}=${${variable}}")
    endif()
  endforeach()
  set(${out} ${configure} PARENT_SCOPE)
endfunction()
