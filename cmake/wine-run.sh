#!/bin/sh
# Runs a Windows program of the build under wine: CTest's cross-compiling
# emulator for the `windows` preset. The wine prefix lives in the build
# directory (created on first use), so nothing outside the tree is touched
# and a fresh build starts from a fresh prefix.
set -eu

program=$1
shift

# The build directory: the nearest directory above the program that holds a
# CMakeCache.txt (the program itself sits in <build>/bin).
dir=$(cd "$(dirname "$program")" && pwd)
build_dir=$dir
while [ "$dir" != / ]; do
  if [ -f "$dir/CMakeCache.txt" ]; then
    build_dir=$dir
    break
  fi
  dir=$(dirname "$dir")
done

export WINEPREFIX="$build_dir/wineprefix"
export WINEARCH=win32
export WINEDEBUG=-all
# No Mono or Gecko installer dialogs while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
# wine picks the OEM code page 437 and the ANSI code page 1252 only under an
# English locale.
export LC_ALL=C.UTF-8
export LANG=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # The first run makes the prefix; tests started at once would race for it,
  # so one makes it under a lock and the others wait for it.
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      wineboot -i >/dev/null 2>&1
      wineserver -w
    fi
  ) 9>"$build_dir/wineprefix.lock"
fi

# The first program of a wine session starts wine's own services, which
# inherit its output and live as long as the session: CTest would wait for
# them to close it, until the last concurrent test under wine ends. So the
# program writes into files, and they are copied out once it has ended
# (standard output first, then standard error).
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
wine "$program" "$@" >"$out" 2>"$err" || status=$?
cat "$out"
cat "$err" >&2
exit "$status"
