#!/usr/bin/env bash
# Installs the Debian packages that building and testing need, when missing.
# Sourced by test.sh and demo.sh from the repository's root.
need=()
for p in g++ clang clang-format libclang-rt-14-dev cmake ninja-build googletest libgtest-dev libbenchmark-dev \
  neovim emacs-nox elpa-eglot elpa-dap-mode; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
{ command -v node && command -v npm; } >/dev/null 2>&1 || need+=(nodejs npm)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  # Only root installs packages: anyone else goes through sudo.
  as_root=
  if [ "$(id -u)" -ne 0 ]; then as_root=sudo; fi
  $as_root apt-get update -qq
  $as_root apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
