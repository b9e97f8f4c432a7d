#!/usr/bin/env bash
# Runs Emacs's dap-mode against ovdebug: `run-dap.sh OVDEBUG FAKE`. ovdebug
# is copied into a fresh folder with an orvane.cnf that names the folder of
# the fake interpreter (as "orvane"), and is found on PATH as the README's
# configuration names it; the script and its scenario are copied beside.
set -euo pipefail
ovdebug=$1
fake=$2
here=$(cd "$(dirname "$0")" && pwd)
# The configuration run here is the one the README shows, as it is.
readme=$(cat "$here/../../README.md")
if [[ $readme != *"$(cat "$here/ovdebug.el")"* ]]; then
  echo "README.md does not quote tests/editors/ovdebug.el as it is" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/interpreter" "$work/project"
# A copy: ovdebug looks for orvane.cnf beside its resolved executable.
cp "$(realpath "$ovdebug")" "$work/bin/ovdebug"
ln -s "$(realpath "$fake")" "$work/interpreter/orvane"
printf '{"orvanepath":"%s/interpreter/"}\n' "$work" >"$work/bin/orvane.cnf"
cp "$here/debug/cart.ov" "$here/debug/cart.ov.fake.json" "$work/project/"
export PATH="$work/bin:$PATH" HOME="$work"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
# The whole session has a deadline besides each of its waits.
cd "$work/project"
timeout -k 5 120 emacs --batch -l "$here/dap-session.el" "$here/ovdebug.el" "$work/project/cart.ov"
