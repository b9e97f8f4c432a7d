#!/usr/bin/env bash
# Installs what is missing, builds both configurations (a plain one and one
# under AddressSanitizer + UndefinedBehaviorSanitizer with the fuzz targets)
# and runs every test of both.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/prerequisites.sh

# One code style: the files this change touches must be as clang-format makes them.
bash scripts/check-style.sh

if [ -f tests/e2e/package-lock.json ]; then
  (cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)
fi

# Parallel jobs of the build and the tests: OV_JOBS, else every processor.
jobs=${OV_JOBS:-$(nproc)}
# The tests, benchmarks and end-to-end tests are optional parts of the
# build, which a plain configure leaves out where what they need is missing:
# here they are asked for (the tests then require GoogleTest, the
# benchmarks Google Benchmark).
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOV_TESTS=ON -DOV_BENCH=ON -DOV_E2E=ON
cmake --build build/release -j "$jobs"
ctest --test-dir build/release --output-on-failure -j "$jobs" --timeout 600

CC=clang CXX=clang++ cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DOV_TESTS=ON -DOV_SANITIZE=ON -DOV_FUZZ=ON -DOV_BENCH=OFF -DOV_E2E=OFF
cmake --build build/asan -j "$jobs"
# Each fuzz target runs OV_FUZZ_SECONDS when set (10 otherwise): the time limit covers it.
ctest --test-dir build/asan --output-on-failure -j "$jobs" --timeout $((600 + ${OV_FUZZ_SECONDS:-0}))
echo "all tests passed"
