#!/usr/bin/env bash
# A host built as Windows hosts are built: the MSVC ABI (clang-cl), MSVC's
# linker (lld-link, with its defaults and /safeseh said), the zip's import
# libraries, a C runtime other than the library's (msvcr120.dll), and an
# error library of its own (qorerr.dll); by hand and through the zip's CMake
# package. Then mingw-w64 hosts against the same zip, by hand and through
# CMake, and the zip's checked DLL. Runs each under wine and checks it.
#
#   bash tests/msvc/run.sh <windows build dir> [<checked build dir>]
#
# The zip comes from `cpack` in the windows build (build/<dir>/packages); the
# work goes to <windows build dir>/msvc, so that the programs run in that
# build's wine prefix. docs/windows.md shows these same commands.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$build/msvc
wine_run=$here/../../cmake/wine-run.sh

zip=$(ls "$build"/packages/qorgraph-*-windows-i686.zip)
name=$(basename "$zip" .zip)
version=${name#qorgraph-}
version=${version%-windows-i686}
IFS=. read -r major minor patch <<<"$version"
# The version function's answer: major, minor, then the build in the low 16 bits.
expected_version=$(printf '0x%02X%02X%04X' "$major" "$minor" "$patch")

rm -rf "$work"
mkdir -p "$work/run" "$work/run-mingw"
cd "$work"
cmake -E tar xf "$zip"
zipped=$work/$name

# The compiler in the MSVC ABI, with no C runtime's headers or default
# libraries (/Zl) and no stack cookies (/GS-, whose helpers the runtime's
# startup objects would bring). On Linux an absolute path looks like an
# option to clang-cl: `--` ends the options before the source.
cl=(clang-cl-14 --target=i686-pc-windows-msvc /nologo /c /O2 /W4 /WX -Wpedantic /Zl /GS-
    "/I$zipped/include" "/I$zipped/include/qorgraph/standins" "/I$here")

echo "-- the public C headers in MSVC mode, as C and as C++ (/W4 /WX -Wpedantic)"
"${cl[@]}" /TC /Foheaders_c.obj -- "$here/headers.c"
"${cl[@]}" /TP /Foheaders_cpp.obj -- "$here/headers.c"

echo "-- import libraries for the system's DLLs (llvm-dlltool -k: __stdcall names imported undecorated)"
llvm-dlltool -m i386 -k -d "$here/kernel32.def" -l kernel32.lib
llvm-dlltool -m i386 -k -d "$here/msvcr120.def" -l msvcr120.lib

echo "-- the host's own qorerr.dll, in the MSVC ABI"
"${cl[@]}" /TC /Foqorerr.obj -- "$here/qorerr.c"
lld-link /nologo /safeseh /dll /out:run/qorerr.dll /implib:qorerr.lib qorerr.obj msvcr120.lib kernel32.lib

echo "-- the host, against the zip's qorgraph.lib"
"${cl[@]}" /TC "/DQOR_EXPECTED_VERSION=${expected_version}" /Foconsumer.obj -- "$here/consumer.c"
"${cl[@]}" /TC /Fostartup.obj -- "$here/startup.c"
lld-link /nologo /safeseh /out:run/consumer.exe consumer.obj startup.obj "$zipped/lib/qorgraph.lib" qorerr.lib msvcr120.lib kernel32.lib

# Beside the program: the zip's DLLs but its qorerr.dll, which the host's own replaces.
for dll in qorgraph qorcfe QorSrtl; do
  cp "$zipped/bin/$dll.dll" run/
done

echo "-- the records' layout: the MSVC ABI's against the library's build"
"$wine_run" run/consumer.exe layout >layout.msvc
"$wine_run" "$build/bin/layout_table.exe" >layout.library
if ! diff layout.library layout.msvc; then
  echo "the MSVC ABI lays the records out otherwise than the library's build" >&2
  exit 1
fi
tr -d '\r' <layout.msvc | grep '^_snode size 36 '

echo "-- the tour, its output redirected to a file"
"$wine_run" run/consumer.exe >tour.out
tr -d '\r' <tour.out >tour.txt
if ! diff "$here/consumer.out" tour.txt; then
  echo "the host's output differs from tests/msvc/consumer.out" >&2
  exit 1
fi

echo "-- the same host through the zip's CMake package: clang-cl, Ninja, CMAKE_PREFIX_PATH"
cmake -S "$here/cmake" -B cmake-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$here/clang-cl-i686.cmake" -DCMAKE_PREFIX_PATH="$zipped" -DQOR_MSVC_SYSTEM_LIBRARIES="$work/msvcr120.lib $work/kernel32.lib" -DQOR_EXPECTED_VERSION="$expected_version" >cmake-build.log
cmake --build cmake-build >>cmake-build.log
# The package must have named the .lib, not the mingw-w64 .dll.a.
grep -q "lib/qorgraph.lib" cmake-build/build.ninja
mkdir -p run-cmake
cp cmake-build/consumer.exe cmake-build/qorerr.dll run/qorgraph.dll run/qorcfe.dll run/QorSrtl.dll run-cmake/
"$wine_run" run-cmake/consumer.exe >tour-cmake.out
tr -d '\r' <tour-cmake.out >tour-cmake.txt
if ! diff "$here/consumer.out" tour-cmake.txt; then
  echo "the host built through CMake printed otherwise than tests/msvc/consumer.out" >&2
  exit 1
fi

echo "-- mingw-w64 hosts against the zip: C as it is, C++ with -static"
examples=$here/../../examples
i686-w64-mingw32-gcc-posix "$examples/consumer/main.c" -I"$zipped/include" -I"$zipped/include/qorgraph/standins" -L"$zipped/lib" -lqorgraph -lqorerr -o run-mingw/consumer_c.exe
i686-w64-mingw32-g++-posix -std=c++17 "$examples/consumer/main.cpp" -I"$zipped/include" -I"$zipped/include/qorgraph/standins" -L"$zipped/lib" -lqorgraph -lqorerr -static -o run-mingw/consumer_cpp.exe
cmake -S "$examples/consumer" -B mingw-build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/../../cmake/mingw-i686.cmake" -DCMAKE_PREFIX_PATH="$zipped" >mingw-build.log
cmake --build mingw-build >>mingw-build.log
cp mingw-build/consumer.exe run-mingw/consumer_cmake.exe
cp "$zipped"/bin/*.dll run-mingw/
for program in consumer_c consumer_cpp consumer_cmake; do
  "$wine_run" "run-mingw/$program.exe" | tr -d '\r' >"$program.txt"
  if ! diff "$examples/consumer.out" "$program.txt"; then
    echo "the mingw-w64 host $program printed otherwise than examples/consumer.out" >&2
    exit 1
  fi
done

echo "-- the checked DLL from the zip, in the release one's place"
test -f "$zipped/bin/checked/qorgraph.dll" -a -f "$zipped/lib/checked/qorgraph.lib"
cp "$zipped/bin/checked/qorgraph.dll" run/
status=0
"$wine_run" run/consumer.exe checked >checked.out 2>checked.err || status=$?
report="qorgraph: BuildBinaryOperation: right operand 100000 is not a node in use (count 2)"
if [ "$status" = 0 ] || ! tr -d '\r' <checked.err | grep -qxF "$report"; then
  echo "the checked DLL did not stop at the broken operand (status $status):" >&2
  cat checked.err checked.out >&2
  exit 1
fi
cp "$zipped/bin/qorgraph.dll" run/
echo "Windows hosts: MSVC ABI (headers, layouts, folds, its own qorerr.dll, clone, dump order, version, CMake package, checked DLL) and mingw-w64: all hold"
