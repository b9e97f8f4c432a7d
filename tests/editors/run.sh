#!/usr/bin/env bash
# Runs one editor's session against ovls: `run.sh nvim|emacs OVLS`. The
# project is copied into a fresh folder (outside any repository, so that
# the folder of main.ov is the root the editor gives the server), and ovls
# is found on PATH as the README's configurations name it, a copy, so that
# the orvane.cnf it writes stays in that folder. The stand-in home folder of
# the examples is the interpreter's home the configuration gives it.
set -euo pipefail
editor=$1
ovls=$2
here=$(cd "$(dirname "$0")" && pwd)
# The configurations run here are the ones the README shows, as they are.
readme=$(cat "$here/../../README.md")
for config in ovls.lua ovls.el; do
  if [[ $readme != *"$(cat "$here/$config")"* ]]; then
    echo "README.md does not quote tests/editors/$config as it is" >&2
    exit 1
  fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# A copy: a server given a home folder writes orvane.cnf beside its resolved
# executable, which must not be the build's.
cp "$(realpath "$ovls")" "$work/bin/ovls"
cp -r "$here/project" "$work/project"
cp -r "$here/../../examples/home" "$work/orvane"
export PATH="$work/bin:$PATH" HOME="$work"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
# The whole session has a deadline besides each of its waits.
case $editor in
  nvim)
    timeout -k 5 120 nvim --headless --clean -c "luafile $here/nvim-session.lua" \
      "$here/ovls.lua" "$here/expected.json" "$work/project/main.ov" ;;
  emacs)
    timeout -k 5 120 emacs --batch -l "$here/emacs-session.el" \
      "$here/ovls.el" "$here/expected.json" "$work/project/main.ov" ;;
  *)
    echo "unknown editor: $editor" >&2
    exit 2 ;;
esac
