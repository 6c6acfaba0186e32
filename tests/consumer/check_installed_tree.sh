#!/usr/bin/env bash
# Installs the build tree into a new prefix, checks that the commands, the
# library, its headers, its package files and the manual pages are there,
# then configures, builds and runs the consumer project against it; then the
# same consumer in a parent project that adds the source tree, configured
# where GoogleTest and Google Benchmark cannot be found.
# Arguments: the cmake command, the build tree, the consumer's source, the
# project's source.
set -euo pipefail
cmake_command=$1 build=$2 consumer=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake_command" --install "$build" --prefix "$prefix" >"$work/install.log"
for f in bin/tarvolin bin/tarvolin-pla include/tarvolin/minimise.h include/tarvolin/outcome.h \
         include/tarvolin/version.h share/man/man1/tarvolin.1 share/man/man1/tarvolin-pla.1; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
ls "$prefix"/lib*/libtarvolin_engine.a >/dev/null
ls "$prefix"/lib*/cmake/Tarvolin/TarvolinConfig.cmake >/dev/null
"$prefix/bin/tarvolin" --version | grep -q '^tarvolin [0-9]'
"$prefix/bin/tarvolin-pla" --version | grep -q '^tarvolin-pla [0-9]'
# Only the public headers: nothing of the source tree is reachable.
if [ -d "$prefix/include/engine" ] || [ -d "$prefix/include/console" ]; then
  echo "internal headers installed" >&2
  exit 1
fi

"$cmake_command" -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; exit 1; }
"$cmake_command" --build "$work/consumer" >"$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
version=$("$prefix/bin/tarvolin" --version | cut -d' ' -f2)
expected=$(printf '0-1\n-01\n-10\n-1 10\n1- 11\nproven %s' "$version")
check_run() {
  local got
  got=$("$1")
  if [ "$got" != "$expected" ]; then
    printf '%s printed:\n%s\nexpected:\n%s\n' "$1" "$got" "$expected" >&2
    exit 1
  fi
}
check_run "$work/consumer/consumer"
echo "the consumer configured, built and ran against $prefix"

"$cmake_command" -S "$consumer/parent" -B "$work/parent" -DTARVOLIN_SOURCE="$source" \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=TRUE -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=TRUE \
  >"$work/parent-configure.log" 2>&1 || { cat "$work/parent-configure.log" >&2; exit 1; }
"$cmake_command" --build "$work/parent" --target consumer -j 4 >"$work/parent-build.log" 2>&1 ||
  { cat "$work/parent-build.log" >&2; exit 1; }
check_run "$work/parent/consumer"
echo "the consumer built in a parent project without GoogleTest"
