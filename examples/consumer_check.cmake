# Installs the build into PREFIX, then configures, builds and runs the
# consumer project (examples/consumer) against it through find_package, as a
# project of its own would, and compares what it prints with EXPECTED.
#
#   cmake -DBUILD_DIR=build -DPREFIX=dir -DWORK=dir -DSOURCE=examples/consumer
#         -DEXPECTED=consumer.out -DGENERATOR=Ninja [-DC_COMPILER=cc] [-DCXX_COMPILER=c++]
#         [-DTOOLCHAIN=file] [-DBUILD_TYPE=type] [-DC_FLAGS=flags] [-DCXX_FLAGS=flags]
#         [-DLINK_FLAGS=flags] -P consumer_check.cmake

cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${PREFIX} ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "installing ${BUILD_DIR} into ${PREFIX} failed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/consumer_configure.cmake)
qor_consumer_configure(configure ${SOURCE} ${WORK} -DCMAKE_PREFIX_PATH=${PREFIX})
function(run_step name)
  execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the consumer's ${name} failed:\n${out}\n${err}")
  endif()
endfunction()
run_step(configure ${configure})
run_step(build --build ${WORK})

# The C program and the C++ one print the same.
file(READ ${EXPECTED} want)
foreach(program consumer consumer_cpp)
  execute_process(COMMAND ${WORK}/${program} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL want)
    message(FATAL_ERROR "${program} ran with status ${status} and printed:\n${out}")
  endif()
endforeach()
