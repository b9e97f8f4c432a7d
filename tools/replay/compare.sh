#!/usr/bin/env bash
# Replays the recorded sessions through two builds and compares what they
# wrote, byte for byte, with cmp. See README.md beside this script.
#
#   tools/replay/compare.sh OLD_DIR NEW_DIR [WORK]
#
# OLD_DIR and NEW_DIR each hold ovls, ovdebug and fake-interpreter (a build
# folder such as build/release does). WORK (default: a new temporary
# folder, removed after a PASS) receives the workspace, the sessions and
# what each build wrote (out/old, out/new). OV_REPLAY_SEED chooses the
# sessions (default 31), OV_REPLAY_PORT the port of the session that has the
# interpreter started in the editor's terminal (default: a free one). Exit status: 0 when every session gives the same
# bytes, 1 when one differs, 2 on wrong use.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: $0 OLD_DIR NEW_DIR [WORK]" >&2
  exit 2
fi
for dir in "$1" "$2"; do
  for exe in ovls ovdebug fake-interpreter; do
    [ -x "$dir/$exe" ] || { echo "$0: $dir/$exe is missing" >&2; exit 2; }
  done
done
old=$(cd "$1" && pwd)
new=$(cd "$2" && pwd)
keep=1
if [ $# -eq 3 ]; then
  mkdir -p "$3" && work=$(cd "$3" && pwd)
  rm -rf "$work/ws" "$work/home" "$work/debug" "$work/sessions" "$work/out" "$work/bin"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/ov-replay.XXXXXX")
  keep=0
fi
seed=${OV_REPLAY_SEED:-31}
# The port of the interpreter started in the editor's terminal: one that is
# free now, below the range the system hands out by itself, the same for
# both builds (OV_REPLAY_PORT chooses it).
port=${OV_REPLAY_PORT:-$(node -e '
  const net = require("net");
  const tryPort = () => {
    const port = 20000 + Math.floor(Math.random() * 12000);
    const server = net.createServer();
    server.once("error", tryPort);
    server.listen(port, "127.0.0.1", () => server.close(() => console.log(port)));
  };
  tryPort();
')}

node "$here/generate.mjs" "$work" "$seed" "$port" >/dev/null || { echo "$0: the sessions could not be generated" >&2; exit 2; }

# The programs of one build, always at the same paths, so that every path
# the programs write is the same for both builds: ovls alone in bin/ls (it
# writes orvane.cnf beside itself), ovdebug in bin/dap with an orvane.cnf
# naming the fake as the interpreter, and ovdebug without one in bin/nocnf.
install_build() {
  rm -rf "$work/bin"
  mkdir -p "$work/bin/ls" "$work/bin/dap/interpreter" "$work/bin/nocnf"
  cp "$1/ovls" "$work/bin/ls/ovls"
  cp "$1/ovdebug" "$work/bin/dap/ovdebug"
  cp "$1/ovdebug" "$work/bin/nocnf/ovdebug"
  cp "$1/fake-interpreter" "$work/bin/dap/interpreter/orvane"
  printf '{"orvanepath": "%s/"}' "$work/bin/dap/interpreter" >"$work/bin/dap/orvane.cnf"
}

# The fake's log of a debug session's folder ($1) into $2: what the adapter
# sent the interpreter and when it connected. The process id and the port
# (a free one each time) are replaced by fixed words; nothing else is
# changed. No log (no interpreter started): an empty file.
keep_fake_log() {
  local log="$1/stock.ov.fake.log"
  if [ -f "$log" ]; then
    sed -E -e 's/"pid":[0-9]+/"pid":"PID"/' -e 's/-debugport=[0-9]+/-debugport=PORT/' \
      -e 's/"what":"[0-9]+","event":"listen"/"what":"PORT","event":"listen"/' "$log" >"$2"
    rm -f "$log"
  else
    : >"$2"
  fi
}

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# One session: the command after $1 (the output's name) with its standard
# output, standard error, exit status and time (not compared) kept in
# $out/NAME.*; standard input is what the caller gives.
run_session() {
  local name=$1 t
  shift
  t=$(now_ms)
  "$@" >"$out/$name.stdout" 2>"$out/$name.stderr"
  echo $? >"$out/$name.status"
  echo $(($(now_ms) - t)) >"$out/$name.ms"
}

# Runs every session through the build in $1, into out/$2. The LSP sessions
# run one after the other (each ovls writes the orvane.cnf beside it); each
# debug session has its own script folder and runs beside the others.
run_build() {
  local out="$work/out/$2" s name
  mkdir -p "$out"
  install_build "$1"
  (
    cd "$work/ws" || exit
    for s in "$work"/sessions/*.lsp; do
      # A server that hangs is stopped (status 124) rather than the replay.
      run_session "$(basename "$s" .lsp)" timeout 120 "$work/bin/ls/ovls" "$work/home" <"$s"
    done
    cp "$work/bin/ls/orvane.cnf" "$out/lsp-written-orvane.cnf" 2>/dev/null || : >"$out/lsp-written-orvane.cnf"
  ) &
  for s in "$work"/sessions/*.dap; do
    name=$(basename "$s" .dap)
    (
      run_session "$name" node "$here/dap-driver.mjs" "$work/bin/dap/ovdebug" "$s"
      keep_fake_log "$work/debug/${name#dap-}" "$out/$name.fakelog"
    ) &
  done
  # Without orvane.cnf every request that needs the interpreter is refused.
  run_session dap-nocnf node "$here/dap-driver.mjs" "$work/bin/nocnf/ovdebug" \
    "$work/sessions/dap-requests.dap" &
  wait
}

# The bytes of a file around `offset` (1-based) on one line, control
# characters escaped as in JSON ("\r\n"), with "<<>>" before the byte at
# `offset`.
excerpt() {
  node -e '
    const [file, at] = [process.argv[1], Number(process.argv[2]) - 1];
    const bytes = require("fs").readFileSync(file);
    const from = Math.max(0, at - 80);
    const text = (a, b) => bytes.subarray(a, b).toString("utf8")
      .replace(/[\x00-\x1f]/g, (c) => JSON.stringify(c).slice(1, -1));
    console.log(text(from, at) + "<<>>" + text(at, at + 80));
  ' "$1" "$2"
}

start=$(date +%s)
run_build "$old" old
middle=$(date +%s)
run_build "$new" new
end=$(date +%s)

failed=0
for stdout in "$work"/out/old/*.stdout; do
  name=$(basename "$stdout" .stdout)
  verdict=PASS
  details=""
  for kind in stdout stderr status fakelog; do
    a="$work/out/old/$name.$kind"
    b="$work/out/new/$name.$kind"
    [ -e "$a" ] || [ -e "$b" ] || continue
    if ! diff=$(cmp "$a" "$b" 2>&1); then
      verdict=FAIL
      details+="  $kind: $diff"$'\n'
      offset=$(sed -nE 's/.* differ: (byte|char) ([0-9]+).*/\2/p' <<<"$diff")
      if [ -n "$offset" ]; then
        details+="    old: $(excerpt "$a" "$offset")"$'\n'
        details+="    new: $(excerpt "$b" "$offset")"$'\n'
      fi
    fi
  done
  printf '%s %-14s stdout %9d bytes, exit status %s, %6d ms old, %6d ms new\n' "$verdict" \
    "$name" "$(wc -c <"$stdout")" "$(cat "$work/out/old/$name.status")" \
    "$(cat "$work/out/old/$name.ms")" "$(cat "$work/out/new/$name.ms")"
  [ -n "$details" ] && printf '%s' "$details"
  [ $verdict = PASS ] || failed=1
done
if ! diff=$(cmp "$work/out/old/lsp-written-orvane.cnf" "$work/out/new/lsp-written-orvane.cnf" 2>&1); then
  echo "FAIL the orvane.cnf that ovls wrote: $diff"
  failed=1
else
  echo "PASS the orvane.cnf that ovls wrote"
fi

echo "old: $old ($((middle - start)) s)"
echo "new: $new ($((end - middle)) s)"
if [ $failed -eq 0 ]; then
  echo "PASS: every session gave the same bytes"
  [ $keep -eq 1 ] && echo "outputs in $work/out" || rm -rf "$work"
  exit 0
fi
echo "FAIL: outputs kept in $work/out (old, new)"
exit 1
