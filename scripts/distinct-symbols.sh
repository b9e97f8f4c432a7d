#!/usr/bin/env bash
# Fails when two static libraries define one symbol that must be defined
# once: a function or object that either defines strongly, or the vtable
# or type information of a class that is not the foundation's (each
# program's classes must have names of their own, or a binary holding both
# would run one class with the other's members). What both take from the
# foundation's headers (inline members, shared interfaces) is left alone.
# A side made of several libraries names them separated by colons.
#   distinct-symbols.sh LIB_A[:LIB_A2...] LIB_B[:LIB_B2...] FOUNDATION_DIR
set -euo pipefail
a=$1 b=$2 foundation=$3

# "TYPE<TAB>NAME" of every defined symbol of the libraries of one side.
symbols() {
  local IFS=:
  # shellcheck disable=SC2086 # split at the colons
  nm -C --defined-only $1 2>/dev/null |
    awk 'NF >= 3 { t = $2; sub(/^[^ ]* [^ ]* /, ""); print t "\t" $0 }' | sort -u
}
# The classes and structs the foundation's headers declare.
shared=$(grep -ho '^\s*\(class\|struct\) [A-Za-z_][A-Za-z_0-9]*' "$foundation"/*.h |
  awk '{print $2}' | sort -u)

join -t $'\t' -1 2 -2 2 <(symbols "$a" | sort -t $'\t' -k2,2) <(symbols "$b" | sort -t $'\t' -k2,2) |
  awk -F '\t' -v shared="$shared" '
    BEGIN { n = split(shared, list, "\n"); for (i = 1; i <= n; i++) ours[list[i]] = 1 }
    {
      name = $1; strong = ($2 ~ /^[TDBR]$/) || ($3 ~ /^[TDBR]$/)
      if (name ~ /^DW\.ref\./) next
      if (!strong && match(name, /^(vtable|typeinfo|typeinfo name) for /)) {
        cls = substr(name, RLENGTH + 1)
        # Function types: the checks of the sanitizers emit their type information
        # in every library that calls through a pointer of that type.
        if (cls ~ /^(std|__gnu_cxx|__cxxabiv1)::/ || cls ~ /\(/ || cls in ours) next
        strong = 1
      }
      if (strong) { print "defined in both: " name; bad = 1 }
    }
    END { exit bad }'
