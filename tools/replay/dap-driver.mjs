// Feeds a recorded DAP session to a debug adapter one request at a time and
// writes every byte the adapter writes to standard output, unchanged.
//
// Usage: node dap-driver.mjs ADAPTER SESSION
//
// The adapter is started in its own folder. SESSION holds framed messages;
// a frame may carry, before its "Content-Length", a header line
// "Replay-Await: NAMES" that is not sent. Each message goes out as
// "Content-Length: N\r\n\r\n" and its body, once the adapter has written
// what the message before it awaited:
//   - a message with a "seq" (and no "Replay-Await: none") awaits the
//     response whose "request_seq" is that seq;
//   - "Replay-Await: stopped|terminated" awaits, after that, one event of
//     those names that came after the message was sent.
// The adapter's events come from the interpreter while requests are being
// answered, so that without these waits the order of its output would
// depend on timing. A "runInTerminal" request of the adapter is answered
// as below. After the last message the adapter's standard input is
// closed and its end awaited. Its standard error goes to ours; the exit
// status is the adapter's (128 + the signal's number when killed). A wait
// that runs out writes a line to standard error and ends the adapter.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const DEADLINE_MS = 20000;

const [adapter, sessionFile] = process.argv.slice(2);
if (!adapter || !sessionFile) {
  process.stderr.write('usage: node dap-driver.mjs ADAPTER SESSION\n');
  process.exit(2);
}

// The recorded messages: body, awaited events, whether a response is awaited.
function readSession(bytes) {
  const messages = [];
  let at = 0;
  while (at < bytes.length) {
    const end = bytes.indexOf('\r\n\r\n', at);
    if (end < 0) throw new Error(`${sessionFile}: a header without its end at byte ${at}`);
    const headers = bytes.subarray(at, end).toString('ascii').split('\r\n');
    let length = -1;
    let awaits = '';
    for (const h of headers) {
      const [name, value] = h.split(/:\s*/, 2);
      if (name === 'Content-Length') length = Number(value);
      if (name === 'Replay-Await') awaits = value;
    }
    if (length < 0) throw new Error(`${sessionFile}: a frame without Content-Length at byte ${at}`);
    const body = bytes.subarray(end + 4, end + 4 + length);
    at = end + 4 + length;
    let seq = null;
    try {
      const parsed = JSON.parse(body.toString('utf8'));
      if (parsed && typeof parsed === 'object' && parsed.type === 'request') seq = parsed.seq ?? 0;
    } catch {
      // Not JSON: nothing to await but what the header says.
    }
    const none = awaits === 'none';
    messages.push({
      body,
      seq: none ? null : seq,
      events: none || !awaits ? [] : awaits.split('|'),
    });
  }
  return messages;
}

const messages = readSession(fs.readFileSync(sessionFile));
const exe = path.resolve(adapter);
const child = spawn(exe, [], { cwd: path.dirname(exe), stdio: ['pipe', 'pipe', 'inherit'] });
child.stdin.on('error', () => {});
child.on('error', (err) => {
  process.stderr.write(`replay: ${err.message}\n`);
  process.exit(127);
});

// What the adapter wrote, parsed as far as whole frames go.
const received = [];
let pending = Buffer.alloc(0);
let waiter = null;
child.stdout.on('data', (data) => {
  process.stdout.write(data);
  pending = Buffer.concat([pending, data]);
  for (;;) {
    const end = pending.indexOf('\r\n\r\n');
    if (end < 0) break;
    const match = /Content-Length:\s*(\d+)/i.exec(pending.subarray(0, end).toString('ascii'));
    const length = match ? Number(match[1]) : 0;
    if (pending.length < end + 4 + length) break;
    const body = pending.subarray(end + 4, end + 4 + length).toString('utf8');
    pending = pending.subarray(end + 4 + length);
    let message = {};
    try {
      message = JSON.parse(body);
    } catch {
      // Kept as a message that matches nothing.
    }
    received.push(message);
    if (message.type === 'request' && message.command === 'runInTerminal') startInTerminal(message);
  }
  waiter?.();
});
// The adapter's reverse request, served as an editor's terminal serves it:
// the command is started (its output goes nowhere) and the answer carries
// no process id, so that the bytes the adapter reads are the same in every
// run; the driver waits for the process to end before it ends itself.
const terminals = [];
function startInTerminal(request) {
  const [program, ...args] = request.arguments?.args ?? [];
  if (program) {
    const started = spawn(program, args, { cwd: request.arguments.cwd, stdio: 'ignore' });
    started.on('error', () => {});
    terminals.push(started);
  }
  const answer = { seq: 0, type: 'response', request_seq: request.seq, command: 'runInTerminal', success: true, body: {} };
  send(Buffer.from(JSON.stringify(answer)));
}

// Writes one message to the adapter, framed.
function send(body) {
  child.stdin.write(Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`), body]));
}

let closed = false;
const exited = new Promise((resolve) => {
  child.on('close', (code, signal) => {
    closed = true;
    waiter?.();
    resolve(code ?? 128 + (os.constants.signals[signal] ?? 0));
  });
});

// Resolves once `test` holds for the messages received so far; rejects
// when the adapter has ended without it, or at the deadline.
function waitFor(test, what) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => {
      waiter = null;
      reject(new Error(`replay: ${what}: not seen within ${DEADLINE_MS} ms`));
    }, DEADLINE_MS);
    const check = () => {
      const seen = test();
      if (!seen && !closed) return;
      clearTimeout(timer);
      waiter = null;
      if (seen) resolve();
      else reject(new Error(`replay: ${what}: the adapter ended before`));
    };
    waiter = check;
    check();
  });
}

async function run() {
  for (const message of messages) {
    const from = received.length;
    send(message.body);
    const after = () => received.slice(from);
    if (message.seq !== null) {
      await waitFor(
        () => after().some((m) => m.type === 'response' && m.request_seq === message.seq),
        `the response to seq ${message.seq}`,
      );
    }
    if (message.events.length) {
      await waitFor(
        () => after().some((m) => m.type === 'event' && message.events.includes(m.event)),
        `an event of ${message.events.join('|')} after seq ${message.seq}`,
      );
    }
  }
}

let status;
try {
  await run();
  child.stdin.end();
  const timer = setTimeout(() => {
    process.stderr.write(`replay: the adapter did not end within ${DEADLINE_MS} ms of the end of its input\n`);
    child.kill('SIGKILL');
  }, DEADLINE_MS);
  status = await exited;
  clearTimeout(timer);
} catch (err) {
  process.stderr.write(`${err.message}\n`);
  child.kill('SIGKILL');
  status = await exited;
}
// A process started for the terminal ends with its script; one that has
// not ended by the deadline is killed.
for (const started of terminals) {
  if (started.exitCode !== null || started.signalCode !== null) continue;
  const timer = setTimeout(() => started.kill('SIGKILL'), DEADLINE_MS);
  await new Promise((resolve) => started.on('close', resolve));
  clearTimeout(timer);
}
process.exitCode = status;
