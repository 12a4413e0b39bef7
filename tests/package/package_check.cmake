# Makes the build's archive with cpack into WORK, unpacks it into a scratch
# directory, checks what it holds, and builds and runs the consumer project
# (examples/consumer) against the unpacked files through find_package; under
# the emulator on Windows. On Linux the unpacked archive is used through
# pkg-config as well, from wherever it lies.
#
#   cmake -DBUILD_DIR=build -DWORK=dir -DCONSUMER=examples/consumer
#         -DEXPECTED=consumer.out -DVERSION=1.90.331 -DSYSTEM=linux|windows
#         -DARCH=x86_64|i686
#         -DGENERATOR=Ninja -DC_COMPILER=cc [-DTOOLCHAIN=file] [-DEMULATOR=prog]
#         [-DC_FLAGS=flags] [-DLINK_FLAGS=flags] [-DPKG_CONFIG=pkg-config]
#         [-DCHECKED_DIR=build/windows-checked] [-DPROBE=host_packages]
#         -DPKGCONFIG_CHECK=pkgconfig_check.cmake -DPROGRAM=prog.c -P package_check.cmake

cmake_policy(VERSION 3.25)
include(${CONSUMER}/../consumer_configure.cmake)
string(REPLACE "." ";" parts "${VERSION}")
list(GET parts 0 major)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/packages)
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake
                        -B ${WORK}/packages
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed:\n${out}\n${err}")
endif()

# Fails unless every one of `files` (relative to `root`) exists, and none of
# `absent`.
function(expect_files root)
  cmake_parse_arguments(arg "" "" "FILES;ABSENT" ${ARGN})
  foreach(file IN LISTS arg_FILES)
    if(NOT EXISTS ${root}/${file} AND NOT IS_SYMLINK ${root}/${file})
      message(FATAL_ERROR "${root}: ${file} is missing")
    endif()
  endforeach()
  foreach(file IN LISTS arg_ABSENT)
    if(EXISTS ${root}/${file} OR IS_SYMLINK ${root}/${file})
      message(FATAL_ERROR "${root}: ${file} should not be there")
    endif()
  endforeach()
endfunction()

set(HEADERS include/qorgraph.h include/qorgraph.hpp include/qorgraph/api.h
            include/qorgraph/graph.h include/qorgraph/fold.h include/qorgraph/symtab.h
            include/qorgraph/pool.h include/qorgraph/standins/qorerr.h
            include/qorgraph/standins/qorerr.hpp include/qorgraph/standins/qorcfe.h
            include/qorgraph/standins/qorsrtl.h)
foreach(part checks codes kept core node pool graph symtab)
  list(APPEND HEADERS include/qorgraph/cpp/${part}.hpp)
endforeach()
set(LIBRARIES qorgraph qorerr qorcfe QorSrtl)
# Every archive carries the licence and the user's pages.
set(DOCS share/doc/qorgraph/LICENSE share/doc/qorgraph/README.md
         share/doc/qorgraph/docs/reference.md share/doc/qorgraph/docs/usage.md
         share/doc/qorgraph/docs/checked.md share/doc/qorgraph/docs/cpp.md
         share/doc/qorgraph/docs/installing.md)

function(run_step name)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name} failed:\n${out}\n${err}")
  endif()
  set(step_output "${out}" PARENT_SCOPE)
endfunction()

# Builds the consumer against the unpacked package, which `setting` names
# (-Dqorgraph_DIR=<directory of qorgraphConfig.cmake>, or the prefix in
# -DCMAKE_PREFIX_PATH), and runs it from `run_dir`, beside `dlls` on Windows.
function(build_consumer label setting)
  set(build ${WORK}/consumer-${label})
  qor_consumer_configure(configure ${CONSUMER} ${build} ${setting}
                         -DCMAKE_BUILD_TYPE=RelWithDebInfo)
  run_step("the consumer's configure (${label})" ${CMAKE_COMMAND} ${configure})
  run_step("the consumer's build (${label})" ${CMAKE_COMMAND} --build ${build})
  # The C program and the C++ one (qorgraph.hpp) print the same.
  foreach(name consumer consumer_cpp)
    set(program ${build}/${name})
    if(SYSTEM STREQUAL "windows")
      # Beside the unpacked DLLs, and outside the consumer's build directory,
      # so that the emulator uses the wine prefix of the library's build.
      set(run_dir ${WORK}/run-${label})
      file(MAKE_DIRECTORY ${run_dir})
      file(GLOB dlls ${ARGN})
      file(COPY ${build}/${name}.exe ${dlls} DESTINATION ${run_dir})
      set(program ${run_dir}/${name}.exe)
    endif()
    execute_process(COMMAND ${EMULATOR} ${program} RESULT_VARIABLE status OUTPUT_VARIABLE out)
    string(REPLACE "\r\n" "\n" out "${out}")
    file(READ ${EXPECTED} want)
    if(NOT status EQUAL 0 OR NOT out STREQUAL want)
      message(FATAL_ERROR "${name} built against ${label} ran with status ${status}:\n${out}")
    endif()
  endforeach()
  message(STATUS "${label}: the consumer builds and runs")
endfunction()

set(name qorgraph-${VERSION}-${SYSTEM}-${ARCH})
if(SYSTEM STREQUAL "windows")
  set(archive ${WORK}/packages/${name}.zip)
  file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/zip)
  set(root ${WORK}/zip/${name})
  set(files ${HEADERS} ${DOCS} lib/qorgraph.def lib/cmake/qorgraph/qorgraphConfig.cmake
            lib/cmake/qorgraph/qorgraphConfigVersion.cmake lib/cmake/qorgraph/qorgraphTargets.cmake)
  foreach(library IN LISTS LIBRARIES)
    list(APPEND files bin/${library}.dll lib/${library}.dll.a lib/${library}.lib)
  endforeach()
  expect_files(${root} FILES ${files})
  # The checked DLL, when the checked build named by CHECKED_DIR has been
  # made, apart; the release DLL is this build's own.
  file(SHA256 ${root}/bin/qorgraph.dll zipped)
  file(SHA256 ${BUILD_DIR}/bin/qorgraph.dll built)
  if(NOT zipped STREQUAL built)
    message(FATAL_ERROR "the zip's bin/qorgraph.dll is not the one this build made")
  endif()
  if(CHECKED_DIR AND EXISTS ${CHECKED_DIR}/bin/qorgraph.dll)
    expect_files(${root} FILES bin/checked/qorgraph.dll lib/checked/qorgraph.dll.a
                               lib/checked/qorgraph.lib)
    file(SHA256 ${root}/bin/checked/qorgraph.dll zipped)
    file(SHA256 ${CHECKED_DIR}/bin/qorgraph.dll built)
    if(NOT zipped STREQUAL built)
      message(FATAL_ERROR "the zip's bin/checked/qorgraph.dll is not the checked build's")
    endif()
  else()
    message(STATUS "no checked build in '${CHECKED_DIR}': the zip has no bin/checked")
  endif()
  # The one setting docs/windows.md gives a mingw-w64 consumer: the unzipped
  # folder in CMAKE_PREFIX_PATH, under the project's toolchain file.
  build_consumer(zip -DCMAKE_PREFIX_PATH=${root} ${root}/bin/*.dll)
  # That setting finds the zip's package and none of the Linux host's: a
  # package in a host prefix whose bin/ is on PATH, as /usr's is.
  set(host ${WORK}/host-prefix)
  file(MAKE_DIRECTORY ${host}/bin)
  file(WRITE ${host}/lib/cmake/qorgraph_host_probe/qorgraph_host_probeConfig.cmake "")
  set(probe ${WORK}/host-packages)
  qor_consumer_configure(configure ${PROBE} ${probe} -DCMAKE_PREFIX_PATH=${root})
  run_step("the host-package probe's configure"
           ${CMAKE_COMMAND} -E env "PATH=${host}/bin:$ENV{PATH}" ${CMAKE_COMMAND} ${configure})
  file(STRINGS ${probe}/found.txt found)
  if(NOT "qorgraph_DIR=${root}/lib/cmake/qorgraph" IN_LIST found)
    message(FATAL_ERROR "CMAKE_PREFIX_PATH=${root} found another qorgraph: ${found}")
  endif()
  if(NOT "host_package_FOUND=0" IN_LIST found)
    message(FATAL_ERROR "the mingw-w64 consumer found a package of the Linux host's: ${found}")
  endif()
  return()
endif()

# The archive: the ordinary layout, libraries in lib/.
set(archive ${WORK}/packages/${name}.tar.gz)
file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${WORK}/tgz)
set(root ${WORK}/tgz/${name})
set(files ${HEADERS} ${DOCS} lib/pkgconfig/qorgraph.pc lib/pkgconfig/qorgraph-standins.pc
          lib/cmake/qorgraph/qorgraphConfig.cmake bin/qorfold share/man/man1/qorfold.1
          share/man/man3/qorgraph.3)
foreach(library IN LISTS LIBRARIES)
  list(APPEND files lib/lib${library}.so.${VERSION} lib/lib${library}.so.${major}
                    lib/lib${library}.so)
endforeach()
expect_files(${root} FILES ${files} ABSENT include/qorerr.h include/qorcfe.h include/qorsrtl.h)
build_consumer(tgz -Dqorgraph_DIR=${root}/lib/cmake/qorgraph)

if(PKG_CONFIG)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPKG_CONFIG=${PKG_CONFIG} -DCC=${C_COMPILER}
                          "-DCFLAGS=${C_FLAGS} ${LINK_FLAGS}" -DPC_DIR=${root}/lib/pkgconfig
                          -DSOURCE=${PROGRAM} -DWORK=${WORK}/pkgconfig-tgz -P ${PKGCONFIG_CHECK}
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "pkg-config over the unpacked archive failed")
  endif()
endif()
