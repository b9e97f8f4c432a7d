#!/usr/bin/env bash
# Formats a long generated file in Emacs with eglot and the README's
# configuration, and prints how long eglot took: `run-long-format.sh OVLS`.
# The file is written in a fresh folder (outside any repository, so that it
# is its own root), and ovls is found on PATH as the configuration names it.
set -euo pipefail
ovls=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/project"
cp "$(realpath "$ovls")" "$work/bin/ovls"
export PATH="$work/bin:$PATH" HOME="$work"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_STATE_HOME XDG_CACHE_HOME
# A generous deadline: a line diff's edits take eglot seconds, where edits
# that replace most of the file's lines took it most of a minute.
timeout -k 5 240 emacs --batch -l "$here/emacs-long-format.el" "$here/ovls.el" "$work/project"
