# Windows i686, the library's home platform, cross-built with mingw-w64
# (Debian's g++-mingw-w64-i686). The compilers of the posix thread model:
# with the win32 model GCC 12 has no std::mutex and GoogleTest does not build.
# The binaries run under wine (cmake/wine-run.sh is the emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(QOR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QOR_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${QOR_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QOR_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_NM ${QOR_MINGW_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${QOR_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

# Libraries, headers and packages come from the mingw-w64 tree only, never
# from the Linux host's /usr (its GoogleTest, its own qorgraph). A folder a
# project names in CMAKE_PREFIX_PATH or CMAKE_FIND_ROOT_PATH (an unzipped
# qorgraph zip) is searched as well: each becomes a root of its own, and a
# prefix that already lies under a root is searched as it is.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH} /usr/${QOR_MINGW_TRIPLE})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The GCC runtime and the C++ library go into each binary, so that a test and
# its DLLs run under wine without the toolchain's DLLs on any path.
# (-static takes libgcc, libstdc++ and winpthread from their archives; the
# project's own DLLs are still linked through their import libraries.)
set(QOR_MINGW_STATIC_RUNTIME "-static")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${QOR_MINGW_STATIC_RUNTIME}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${QOR_MINGW_STATIC_RUNTIME}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${QOR_MINGW_STATIC_RUNTIME}")

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
endif()
