# Builds SOURCE as the README shows, with nothing but the compiler and
# pkg-config over the qorgraph.pc in PC_DIR, the run path taken from
# pkg-config's libdir, and runs it:
#   cc prog.c $(pkg-config --cflags --libs qorgraph) \
#      -Wl,-rpath,$(pkg-config --variable=libdir qorgraph)
#
# With INSTALL_FROM, that build is first installed into PREFIX.
#
#   cmake -DPKG_CONFIG=pkg-config -DCC=cc [-DCFLAGS=flags] -DPC_DIR=dir
#         [-DINSTALL_FROM=build -DPREFIX=dir] -DSOURCE=prog.c -DWORK=dir
#         -P pkgconfig_check.cmake

cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(INSTALL_FROM)
  file(REMOVE_RECURSE ${PREFIX})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${INSTALL_FROM} --prefix ${PREFIX}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing ${INSTALL_FROM} into ${PREFIX} failed")
  endif()
endif()
set(ENV{PKG_CONFIG_PATH} ${PC_DIR})
set(ENV{PKG_CONFIG_LIBDIR} ${PC_DIR})

function(ask_pkg_config out)
  execute_process(COMMAND ${PKG_CONFIG} ${ARGN} qorgraph RESULT_VARIABLE status
    OUTPUT_VARIABLE text ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} qorgraph failed: ${err}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
ask_pkg_config(flags --cflags --libs)
ask_pkg_config(libdir --variable=libdir)
ask_pkg_config(version --modversion)

separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${CFLAGS}")
execute_process(COMMAND ${CC} ${extra} ${SOURCE} ${flags} -Wl,-rpath,${libdir} -o ${WORK}/prog
  RESULT_VARIABLE status ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building with pkg-config's flags failed:\n${err}")
endif()
# Nothing else tells the loader where the library is.
unset(ENV{LD_LIBRARY_PATH})
execute_process(COMMAND ${WORK}/prog RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the program built with pkg-config did not run (${status}):\n${out}${err}")
endif()
message(STATUS "pkg-config ${version}: built and ran against ${libdir}")
