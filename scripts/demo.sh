#!/usr/bin/env bash
# Builds ovls and runs a short real LSP session with it over standard input
# and output on the examples/ folder, then builds ovdebug and the fake
# interpreter and debugs examples/debug/ with them; both exchanges printed.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/prerequisites.sh
if [ ! -d tests/e2e/node_modules/vscode-languageserver-protocol ] ||
  [ ! -d tests/e2e/node_modules/vscode-languageserver-textdocument ] ||
  [ ! -d tests/e2e/node_modules/@vscode/debugadapter-testsupport ]; then
  (cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)
fi

mkdir -p build
log=build/demo-build.log
echo "building ovls (build/release)..."
{ cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build build/release --target ovls; } >"$log" 2>&1 || { cat "$log"; exit 1; }
node scripts/demo-client.cjs build/release/ovls examples examples/home

echo
echo "building ovdebug and the fake interpreter (build/release)..."
cmake --build build/release --target ovdebug fake-interpreter >"$log" 2>&1 || { cat "$log"; exit 1; }
node scripts/demo-client.cjs --debug build/release/ovdebug build/release/fake-interpreter examples/debug
