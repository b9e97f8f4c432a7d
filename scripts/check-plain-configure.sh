#!/usr/bin/env bash
# The README's Installing section on a machine without GoogleTest or Google
# Benchmark: `check-plain-configure.sh SOURCE BUILD GENERATOR` configures
# SOURCE into a fresh BUILD as that section does, with both packages hidden,
# and fails unless the configure succeeds, leaves the tests and the
# benchmarks off and has ovls and ovdebug to build. The build is only
# planned (a dry run): building both programs a second time would cost more
# than the fault it looks for.
set -euo pipefail
source=$1
build=$2
generator=$3
rm -rf "$build"
cmake -S "$source" -B "$build" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >/dev/null
for part in OV_TESTS OV_BENCH; do
  if ! grep -q "^$part:BOOL=OFF\$" "$build/CMakeCache.txt"; then
    echo "$part is on without what it needs" >&2
    exit 1
  fi
done
cmake --build "$build" --target ovls ovdebug -- -n >/dev/null
rm -rf "$build"
echo "ovls and ovdebug configure without GoogleTest and Google Benchmark"
