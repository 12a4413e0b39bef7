# An MSVC-mode compiler for Windows i686 on Linux: clang-cl and lld-link,
# for the CMake consumer of tests/msvc/run.sh. On Windows, MSVC's own
# compiler needs no toolchain file. No Windows SDK is at hand: the programs
# link the import libraries run.sh makes (QOR_MSVC_SYSTEM_LIBRARIES) in
# place of the SDK's, and start without the MSVC C runtime's objects.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER clang-cl-14)
set(CMAKE_C_COMPILER_TARGET i686-pc-windows-msvc)
set(CMAKE_LINKER lld-link CACHE FILEPATH "")
set(CMAKE_AR llvm-lib CACHE FILEPATH "")
set(CMAKE_MT llvm-mt CACHE FILEPATH "")
set(CMAKE_RC_COMPILER llvm-rc CACHE FILEPATH "")

# The compiler checks compile without linking: without the SDK nothing
# links before the system's import libraries are named.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# No default runtime libraries (/Zl) and no stack cookies (/GS-), whose
# helpers the runtime's startup objects would bring; the SDK's libraries
# replaced by the ones run.sh makes.
set(CMAKE_C_FLAGS_INIT "/Zl /GS-")
set(CMAKE_C_STANDARD_LIBRARIES "${QOR_MSVC_SYSTEM_LIBRARIES}" CACHE STRING "" FORCE)
# Nothing of the Linux host's is found.
set(CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
