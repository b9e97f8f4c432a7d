#!/usr/bin/env bash
# Builds ovls and runs a short real LSP session with it over standard input
# and output on the examples/ folder, printing the exchange.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/prerequisites.sh
if [ ! -d tests/e2e/node_modules/vscode-languageserver-protocol ] ||
  [ ! -d tests/e2e/node_modules/vscode-languageserver-textdocument ]; then
  (cd tests/e2e && npm ci --no-audit --no-fund --loglevel=error)
fi

mkdir -p build
log=build/demo-build.log
echo "building ovls (build/release)..."
{ cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
  cmake --build build/release --target ovls; } >"$log" 2>&1 || { cat "$log"; exit 1; }
node scripts/demo-client.cjs build/release/ovls examples examples/home
