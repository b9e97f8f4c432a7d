// Starting ovdebug for a test and talking to it, as an editor does: through
// the DebugClient of @vscode/debugadapter-testsupport wherever it serves,
// and through a small client of our own for what DebugClient cannot do (it
// drops requests from the adapter, leaves out empty "arguments" and sends
// only well-formed frames). Every wait has a deadline.
import { spawn } from 'node:child_process';
import {
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  realpathSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import testsupport from '@vscode/debugadapter-testsupport';
import { DEADLINE_MS, collectOutput, frame, parseFrames, waitForOutput, within } from './lsp-session.mjs';

export { DEADLINE_MS, collectOutput, frame, parseFrames, waitForOutput, within };

const { DebugClient } = testsupport;

export function ovdebugPath() {
  const p = process.env.OVDEBUG;
  if (!p) throw new Error('OVDEBUG must name the ovdebug executable to test');
  return p;
}

// A folder of its own holding a copy of ovdebug (a copy, not a link: the
// adapter looks for "orvane.cnf" beside the resolved executable) and, when
// `cnf` is given, an "orvane.cnf" with that text (a string) or naming that
// home folder (an object: { orvanepath }).
export class AdapterFolder {
  constructor({ cnf } = {}) {
    this.dir = realpathSync(mkdtempSync(path.join(tmpdir(), 'ovdebug-e2e-')));
    this.exe = path.join(this.dir, 'ovdebug');
    copyFileSync(ovdebugPath(), this.exe);
    if (cnf !== undefined) {
      const text = typeof cnf === 'string' ? cnf : JSON.stringify(cnf);
      writeFileSync(path.join(this.dir, 'orvane.cnf'), text);
    }
  }

  // A file of the test's own in the folder (a script, a scenario).
  write(name, text) {
    const file = path.join(this.dir, name);
    writeFileSync(file, text);
    return file;
  }

  remove() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// Waits until `done()` holds.
export async function until(done, what) {
  const start = Date.now();
  while (!done()) {
    if (Date.now() - start > DEADLINE_MS) throw new Error(`${what}: not within ${DEADLINE_MS} ms`);
    await new Promise((r) => setTimeout(r, 10));
  }
}

export function fakePath() {
  const p = process.env.OVFAKE;
  if (!p) throw new Error('OVFAKE must name the fake interpreter executable');
  return p;
}

// An adapter folder whose "orvane.cnf" names a folder holding the fake
// interpreter as "orvane", with a script (`program`, the absolute path) and
// its scenario (an object) beside it. `fakeLog()` is what the fake has
// logged so far, one object per line.
export class FakeDebugFolder extends AdapterFolder {
  constructor({ script, scenario = {}, name = 'main.ov' }) {
    super();
    const interpreter = path.join(this.dir, 'interpreter');
    mkdirSync(interpreter);
    const exe = path.join(interpreter, 'orvane');
    copyFileSync(fakePath(), exe);
    chmodSync(exe, 0o755);
    this.write('orvane.cnf', JSON.stringify({ orvanepath: `${interpreter}/` }));
    this.program = this.write(name, script);
    this.write(`${name}.fake.json`, JSON.stringify(scenario));
    this.logFile = `${this.program}.fake.log`;
  }

  fakeLog() {
    if (!existsSync(this.logFile)) return [];
    return readFileSync(this.logFile, 'utf8')
      .split('\n')
      .filter((line) => line.trim() !== '')
      .map((line) => JSON.parse(line));
  }

  // The message types the fake received, in order, of the kinds in `types`.
  received(types) {
    return this.fakeLog()
      .filter((e) => e.event === 'recv' && types.includes(e.type))
      .map((e) => e.type);
  }
}

// The adapter on raw pipes. It writes exactly the bytes a test gives, keeps
// every message the adapter writes (in `messages`, in order), and answers
// the adapter's own requests as `onRequest` says: it is given each such
// message and returns the object to send back (or nothing, to send nothing).
// It runs in the folder `cwd` (by default its own folder), as an editor
// starts it in the project's.
export class RawAdapter {
  constructor({ cnf, folder, onRequest, cwd } = {}) {
    this.folder = folder ?? new AdapterFolder({ cnf });
    this.proc = spawn(this.folder.exe, [], { cwd: cwd ?? this.folder.dir, stdio: ['pipe', 'pipe', 'pipe'] });
    this.onRequest = onRequest;
    this.messages = [];
    this.stderr = '';
    this.seq = 1;
    this.pending = Buffer.alloc(0);
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    this.proc.stdout.on('data', (d) => this.receive(d));
    // Writes into a pipe the adapter has closed must not crash the test.
    this.proc.stdin.on('error', () => {});
    this.exit = new Promise((resolve) => {
      this.proc.on('exit', (code, signal) => resolve({ code, signal }));
    });
  }

  receive(data) {
    this.pending = Buffer.concat([this.pending, data]);
    let parsed;
    try {
      parsed = parseFrames(this.pending);
    } catch (err) {
      // Reported by the next wait; what follows cannot be read in step.
      this.protocolError ??= err;
      this.pending = Buffer.alloc(0);
      return;
    }
    this.pending = parsed.rest;
    for (const message of parsed.messages) {
      this.messages.push(message);
      if (message.type === 'request' && this.onRequest) {
        const answer = this.onRequest(message);
        if (answer) this.sendJson(JSON.stringify(answer));
      }
    }
  }

  // Bytes as they are, framed or not.
  writeRaw(text) {
    this.proc.stdin.write(text);
  }

  // One frame holding exactly `json` (a text).
  sendJson(json) {
    this.writeRaw(frame(json));
  }

  // A request with the next seq of this client; "arguments" is sent exactly
  // when given, an empty object too. Resolves with its response.
  request(command, args) {
    const message = { seq: this.seq++, type: 'request', command };
    if (args !== undefined) message.arguments = args;
    this.sendJson(JSON.stringify(message));
    return this.waitFor(
      (m) => m.type === 'response' && m.request_seq === message.seq && m.command === command,
      `response to ${command}`,
    );
  }

  // A response to the adapter's request `request`.
  static responseTo(request, body, success = true) {
    const answer = { seq: 0, type: 'response', request_seq: request.seq, command: request.command, success };
    if (body !== undefined) answer.body = body;
    return answer;
  }

  // The first message kept (from index `from` on) that satisfies `match`.
  async waitFor(match, what, from = 0) {
    const start = Date.now();
    for (;;) {
      if (this.protocolError) throw this.protocolError;
      const found = this.messages.slice(from).find(match);
      if (found) return found;
      if (Date.now() - start > DEADLINE_MS) {
        throw new Error(`${what}: not seen within ${DEADLINE_MS} ms; got ${JSON.stringify(this.messages)}`);
      }
      await new Promise((r) => setTimeout(r, 5));
    }
  }

  // Waits until `count` messages have come.
  async waitForCount(count, what) {
    await this.waitFor((_, i) => i === count - 1, what);
    return this.messages;
  }

  closeInput() {
    this.proc.stdin.end();
  }

  exited(ms = DEADLINE_MS) {
    return within(this.exit, ms, 'process end');
  }

  // Ends the process whatever state it is in and removes its folder.
  async dispose() {
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      this.proc.kill('SIGKILL');
      await this.exit;
    }
    this.folder.remove();
  }
}

// The adapter driven by DebugClient. Its requests have no deadline of their
// own: `request` puts one on them, and the waits of DebugClient get ours.
// `output()` is everything the adapter wrote, for checks on the wire.
export class ClientSession {
  constructor({ cnf, folder } = {}) {
    this.folder = folder ?? new AdapterFolder({ cnf });
    // DebugClient starts its "runtime" with the "executable" as the one
    // argument: the runtime is the adapter itself, which ignores it.
    this.dc = new DebugClient(this.folder.exe, 'orvane', 'orvane', { cwd: this.folder.dir });
    this.dc.defaultTimeout = DEADLINE_MS;
  }

  async start() {
    await within(this.dc.start(), DEADLINE_MS, 'adapter start');
    this.proc = this.dc._adapterProcess;
    this.exit = new Promise((resolve) => {
      this.proc.on('exit', (code, signal) => resolve({ code, signal }));
    });
    this.output = collectOutput(this);
    return this;
  }

  request(command, args) {
    return within(this.dc.send(command, args), DEADLINE_MS, command);
  }

  // The messages written so far, parsed.
  messages() {
    return parseFrames(this.output()).messages;
  }

  exited(ms = DEADLINE_MS) {
    return within(this.exit, ms, 'process end');
  }

  async dispose() {
    if (this.proc && this.proc.exitCode === null && this.proc.signalCode === null) {
      this.proc.kill('SIGKILL');
      await this.exit;
    }
    this.folder.remove();
  }
}

// Ends the adapter of a session (either kind) through the end of its input,
// which lets it end the interpreter it started, then disposes of the session.
export async function closeAndDispose(session) {
  if (!session) return;
  if (session.proc && session.proc.exitCode === null && session.proc.signalCode === null) {
    session.proc.stdin.end();
    await within(session.exit, DEADLINE_MS, 'adapter end').catch(() => {});
  }
  await session.dispose();
}
