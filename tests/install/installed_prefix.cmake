# Installs the build into PREFIX, builds SOURCE against it with the plain link
# line and runs it.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed")
endif()
foreach(file include/qorgraph.h include/qorgraph/graph.h include/qorgraph.hpp
             include/qorgraph/cpp/graph.hpp include/qorgraph/standins/qorerr.h
             include/qorgraph/standins/qorcfe.h include/qorgraph/standins/qorsrtl.h
             lib/cmake/qorgraph/qorgraphConfig.cmake lib/pkgconfig/qorgraph.pc
             lib/pkgconfig/qorgraph-standins.pc)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
# The stand-ins' headers stay out of the top-level include folder, where a
# host's own headers of those names would be.
foreach(file include/qorerr.h include/qorcfe.h include/qorsrtl.h)
  if(EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "installed under a host's name: ${file}")
  endif()
endforeach()
separate_arguments(flags UNIX_COMMAND "${CFLAGS}")
if(WINDOWS)
  # The DLLs are installed in bin/: the program beside them finds them.
  set(program ${PREFIX}/bin/consumer.exe)
  set(run_path "")
else()
  set(program ${PREFIX}/consumer)
  set(run_path -Wl,-rpath,${PREFIX}/lib)
endif()
execute_process(COMMAND ${CC} ${flags} ${SOURCE} -I${PREFIX}/include -L${PREFIX}/lib
                        -lqorgraph -lqorerr -lqorcfe ${run_path} -o ${program}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building against the installed prefix failed")
endif()
execute_process(COMMAND ${EMULATOR} ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the program built against the installed prefix failed")
endif()
