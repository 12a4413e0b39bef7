#!/usr/bin/env bash
# The Debian packages (debian/), as .ci/run makes and checks them:
#   bash .ci/debian.sh build [i386]  dpkg-buildpackage from a copy of the checkout,
#                                    natively or as Debian's cross build for i386;
#                                    the packages land in build/debian/<arch>/
#   bash .ci/debian.sh lintian       lintian over every package built; fails on
#                                    any error or warning
#   bash .ci/debian.sh install-test  (root) installs the amd64 and i386 runtime and
#                                    -dev packages side by side, builds and runs
#                                    programs against each with pkg-config alone,
#                                    then purges them again
# dpkg-buildpackage writes its results into the parent folder of the source
# tree; building a copy in build/debian/<arch>/qorgraph-<version> keeps them
# out of the checkout's parent folder, inside the ignored build/ folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD
out=$source/build/debian
version=$(dpkg-parsechangelog -l debian/changelog -S Version)
native=$(dpkg --print-architecture)
jobs=${QOR_JOBS:-6}
# What a program built against qorgraph needs, and what building it needs.
runtime=(libqorgraph1 libqorerr1 libqorcfe1 libqorsrtl1)
development=(libqorgraph-dev)

build() {
  local arch=${1:-$native}
  local tree=$out/$arch/qorgraph-$version
  if [ "$arch" != "$native" ]; then
    # Debian's cross build needs the cross compilers, which dpkg-buildpackage
    # would miss only deep inside CMake's compiler check.
    local triplet
    triplet=$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)
    if ! command -v "$triplet-gcc" >/dev/null || ! command -v "$triplet-g++" >/dev/null; then
      echo "$triplet-gcc and $triplet-g++ not found: the cross build for $arch needs them" \
           "(apt-get install crossbuild-essential-$arch; see .ci/packages)" >&2
      exit 1
    fi
  fi
  rm -rf "${out:?}/$arch"
  mkdir -p "$tree"
  # The checkout as it stands: tracked files and new ones, nothing ignored.
  git ls-files -coz --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
  local options=(-us -uc -b)
  if [ "$arch" != "$native" ]; then
    options+=(-a "$arch" -Pcross,nocheck)
  fi
  (cd "$tree" && DEB_BUILD_OPTIONS="parallel=$jobs ${DEB_BUILD_OPTIONS:-}" \
     dpkg-buildpackage "${options[@]}")
  rm -rf "$tree"
  echo "packages for $arch in $out/$arch:"
  ls "$out/$arch"
}

run_lintian() {
  local changes=("$out"/*/qorgraph_"${version}"_*.changes)
  lintian --fail-on error,warning "${changes[@]}"
  echo "lintian: no error, no warning on ${changes[*]##*/}"
}

# Builds `source_file` with the compiler `cc...` (the arguments after the
# fourth) and pkg-config over the given modules of `arch`'s packages alone,
# runs it, and compares what it prints with `expected` where one is given.
run_program() {
  local arch=$1 source_file=$2 modules=$3 expected=$4
  shift 4
  local work=$out/programs/$arch
  mkdir -p "$work"
  local program
  program=$work/$(basename "$source_file" .c)
  local multiarch flags
  multiarch=$(dpkg-architecture -a "$arch" -qDEB_HOST_MULTIARCH 2>/dev/null)
  # pkg-config reads the modules of that architecture only.
  flags=$(PKG_CONFIG_LIBDIR=/usr/lib/$multiarch/pkgconfig pkg-config --cflags --libs $modules)
  # Plain paths: no `..` on the way from the pkg-config file to the prefix.
  if [[ $flags == *..* ]]; then
    echo "pkg-config $modules ($arch) answers paths that are not normalised: $flags" >&2
    exit 1
  fi
  # shellcheck disable=SC2086
  "$@" "$source_file" $flags -o "$program"
  # Nothing but the system's search tells the loader where the libraries are.
  env -u LD_LIBRARY_PATH "$program" >"$program.out"
  if [ -n "$expected" ]; then
    diff -u "$expected" "$program.out"
  fi
  echo "$arch: $(basename "$source_file") built with \`pkg-config $modules\` and ran"
}

install_test() {
  local arch package packages=() installed=()
  for arch in "$native" i386; do
    for package in "${runtime[@]}" "${development[@]}"; do
      packages+=("$out/$arch/${package}_${version}_${arch}.deb")
      installed+=("$package:$arch")
    done
  done
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
  # shellcheck disable=SC2064
  trap "apt-get purge -y -qq ${installed[*]} >/dev/null; echo 'purged ${installed[*]}'" EXIT
  # Both architectures' libraries are in ld.so's cache, with their stand-ins.
  local found
  found=$(ldconfig -p | grep -E 'lib(qorgraph|qorerr|qorcfe|QorSrtl)\.so\.1 ' || true)
  echo "$found"
  if [ "$(grep -c . <<<"$found")" != 8 ]; then
    echo "ld.so's cache holds not all 8 libraries (4 for each architecture)" >&2
    exit 1
  fi

  local compilers=("$native:cc")
  if command -v i686-linux-gnu-gcc >/dev/null; then
    compilers+=("i386:i686-linux-gnu-gcc")
  else
    compilers+=("i386:cc -m32")
  fi
  local entry cc
  for entry in "${compilers[@]}"; do
    arch=${entry%%:*}
    read -r -a cc <<<"${entry#*:}"
    # The library alone: a program of qorgraph's own functions links qorgraph only.
    run_program "$arch" tests/install/consumer.c qorgraph "" "${cc[@]}"
    # The stand-ins on request: a program that gives the error library a handler.
    run_program "$arch" examples/consumer/main.c qorgraph-standins examples/consumer.out "${cc[@]}"
    # A host of its own: its allocator takes the stand-in's place by interposition.
    run_program "$arch" tests/host/own_allocator.c qorgraph "" "${cc[@]}" -rdynamic
    # The other way of building: the consumer project through find_package.
    local build=$out/programs/$arch/cmake
    rm -rf "$build"
    # Its C++ program (qorgraph.hpp) with the C++ compiler of the same kind.
    local cxx=${cc[0]/%gcc/g++}
    [ "$cxx" = cc ] && cxx=c++
    CC=${cc[0]} CFLAGS="${cc[*]:1}" CXX=$cxx CXXFLAGS="${cc[*]:1}" \
      cmake -S examples/consumer -B "$build" -G Ninja >/dev/null
    cmake --build "$build" >/dev/null
    env -u LD_LIBRARY_PATH "$build/consumer" | diff -u examples/consumer.out -
    env -u LD_LIBRARY_PATH "$build/consumer_cpp" | diff -u examples/consumer.out -
    echo "$arch: examples/consumer (C and C++) built with find_package(qorgraph) and ran"
  done
}

case ${1:-} in
  build) build "${2:-}" ;;
  lintian) run_lintian ;;
  install-test) install_test ;;
  *) echo "usage: $0 build [i386] | lintian | install-test" >&2; exit 2 ;;
esac
