// The debug part of the README's run command (scripts/demo.sh): the demo
// client debugs examples/debug/ with the ovdebug and fake interpreter under
// test, and its printed session reaches the script's end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { DEADLINE_MS, fakePath, ovdebugPath, within } from './dap-session.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const example = path.join(root, 'examples', 'debug');

test('the demo debug session runs from the breakpoint to "terminated" and ends the adapter with 0', async () => {
  const before = readdirSync(example).sort();
  const client = spawn(
    process.execPath,
    [path.join(root, 'scripts', 'demo-client.cjs'), '--debug', ovdebugPath(), fakePath(), example],
    { stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let out = '';
  let err = '';
  client.stdout.on('data', (d) => { out += d; });
  client.stderr.on('data', (d) => { err += d; });
  const ended = new Promise((resolve) => client.on('exit', (code, signal) => resolve({ code, signal })));
  let status;
  try {
    status = await within(ended, 3 * DEADLINE_MS, 'demo client end');
  } finally {
    if (client.exitCode === null && client.signalCode === null) client.kill('SIGKILL');
  }
  assert.deepStrictEqual(status, { code: 0, signal: null }, `stdout:\n${out}\nstderr:\n${err}`);

  // The steps of the session, in the order a person reads them.
  const steps = [
    '<-- line 14 verified',
    '<-- event stopped: reason "breakpoint", thread 1',
    '<-- frame 1 "main" stock.ov:14',
    '<-- "Map (size=2)", variablesReference 1',
    '<-- ["apples"] = 12, ["pears"] = 5',
    '--> next thread 1',
    '<-- frame 2 "main" stock.ov:15',
    '<-- "17"',
    '<-- event output (stdout): "in stock: 17\\n"',
    '<-- event terminated',
    'ovdebug ended with status 0',
  ];
  const lines = out.split('\n');
  let at = -1;
  for (const step of steps) {
    const found = lines.findIndex((line, i) => i > at && line === step);
    assert.ok(found > at, `"${step}" not found after line ${at + 1} of:\n${out}`);
    at = found;
  }
  // The session ran in a folder of its own: the example is as it was.
  assert.deepStrictEqual(readdirSync(example).sort(), before);
});
