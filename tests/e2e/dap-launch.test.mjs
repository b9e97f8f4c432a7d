// Launching a script: ovdebug starts the fake interpreter (in place of the
// Orvane interpreter) itself or asks the editor to start it in its terminal,
// connects, and reports what the interpreter does: "initialized", its output,
// its stops and its end.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import {
  chmodSync,
  existsSync,
  mkdirSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
  symlinkSync,
  writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import path from 'node:path';
import { AdapterFolder, ClientSession, closeAndDispose, DEADLINE_MS, RawAdapter, until, within } from './dap-session.mjs';

const SCRIPT = 'var a = 1\nvar b = 2\nprint(a)\nprint(b)\nprint(a + b)\n';

function fakePath() {
  const p = process.env.OVFAKE;
  if (!p) throw new Error('OVFAKE must name the fake-interpreter executable');
  return p;
}

// An adapter folder whose "orvane.cnf" names a home folder holding
// the fake as "orvane", and a script (`name`) with its scenario in a folder
// (`scripts`) whose name holds a blank unless the test names another.
class LaunchFolder extends AdapterFolder {
  constructor(scenario = {}, { scripts = 'my scripts', name = 'main.ov' } = {}) {
    super();
    this.interpreterDir = path.join(this.dir, 'interpreter') + '/';
    mkdirSync(this.interpreterDir);
    this.executable = path.join(this.interpreterDir, 'orvane');
    symlinkSync(fakePath(), this.executable);
    this.write('orvane.cnf', JSON.stringify({ orvanepath: this.interpreterDir }));
    this.scriptDir = path.join(this.dir, scripts);
    this.name = name;
    mkdirSync(this.scriptDir);
    this.script = this.write(path.join(scripts, name), SCRIPT);
    this.write(path.join(scripts, `${name}.fake.json`), JSON.stringify(scenario));
    this.logFile = `${this.script}.fake.log`;
  }

  // The fake's log so far, one object a line.
  log() {
    if (!existsSync(this.logFile)) return [];
    return readFileSync(this.logFile, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
  }

  async waitForLog(match, what) {
    const start = Date.now();
    for (;;) {
      const found = this.log().find(match);
      if (found) return found;
      if (Date.now() - start > DEADLINE_MS) {
        throw new Error(`${what}: not in the fake's log within ${DEADLINE_MS} ms: ${JSON.stringify(this.log())}`);
      }
      await new Promise((r) => setTimeout(r, 10));
    }
  }

  // The four arguments a started interpreter receives for this script.
  expectedArgs(port) {
    return ['-run', `-rootpath=${this.scriptDir}`, `-code=${this.name}`, `-debugport=${port}`];
  }
}

// A port on the loopback address that nothing listens on now.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// What the descriptors of a process above the standard three point at.
function openFiles(pid) {
  const files = [];
  for (const fd of readdirSync(`/proc/${pid}/fd`)) {
    if (Number(fd) <= 2) continue;
    try {
      files.push(readlinkSync(`/proc/${pid}/fd/${fd}`));
    } catch {
      // closed while listed (the listing's own descriptor among them)
    }
  }
  return files;
}

let session;
let started = [];
afterEach(async () => {
  await closeAndDispose(session);
  session = undefined;
  for (const child of started) {
    if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
  }
  started = [];
});

// A DebugClient session on `folder` that keeps the events of the kinds
// given, from the start, in order.
async function clientSession(folder, kinds = []) {
  const s = await new ClientSession({ folder }).start();
  s.events = [];
  for (const kind of kinds) s.dc.on(kind, (e) => s.events.push(e));
  return s;
}

// What the adapter wrote, reduced to the kind of each message.
function kinds(messages) {
  return messages.map((m) => (m.type === 'event' ? m.event : `${m.type} ${m.command}`));
}

test('DebugClient: a direct launch answers, then sends "initialized"; the fake gets four arguments and /dev/null; its output and its stop come as events', async () => {
  const folder = new LaunchFolder({ stdout: 'started\n', stderr: 'warming up\n', afterHandshake: 'stop', thread: 3 });
  session = await clientSession(folder, ['initialized', 'stopped', 'output']);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  const launched = await session.request('launch', { program: folder.script });
  assert.equal(launched.success, true);
  await until(() => session.events.some((e) => e.event === 'stopped'), 'the stop');

  const written = session.messages();
  const order = kinds(written).filter((k) => k !== 'output');
  assert.deepStrictEqual(order, ['response initialize', 'response launch', 'initialized', 'stopped']);
  const initialized = written.find((m) => m.event === 'initialized');
  assert.equal(initialized.seq, launched.seq + 1);
  assert.deepStrictEqual(session.events.find((e) => e.event === 'stopped').body, {
    reason: 'breakpoint',
    description: 'thread3',
    threadId: 3,
    preserveFocusHint: false,
    text: 'thread3',
    allThreadsStopped: true,
  });

  const start = folder.log().find((e) => e.event === 'start');
  const listen = folder.log().find((e) => e.event === 'listen');
  assert.deepStrictEqual(start.args, folder.expectedArgs(listen.what));
  assert.ok(Number(listen.what) > 0);
  assert.equal(start.stdin, '/dev/null');
  // Beyond its standard three the fake holds only what it opened itself
  // (its log and its connection): nothing the adapter opened leaked into
  // it. What the test's own process passed down to the adapter is no
  // concern of the adapter's and is left out.
  const inherited = new Set(openFiles(process.pid));
  const held = openFiles(start.pid).filter((f) => !inherited.has(f));
  assert.deepStrictEqual(held.map((f) => f.replace(/^socket:\[\d+\]$/, 'socket')).sort(), [folder.logFile, 'socket'].sort());

  const text = (category) =>
    session.events.filter((e) => e.event === 'output' && e.body.category === category).map((e) => e.body.output).join('');
  await until(() => text('stdout') === 'started\n' && text('stderr') === 'warming up\n', 'the fake\'s output');
});

test('DebugClient: a program whose folder or file name holds a double quote is launched and stops; the fake gets every byte of its arguments, every signal at its default and none blocked', async () => {
  for (const [scripts, name] of [['q"x', 'm.ov'], ['proj', 'a"b.ov'], ['"a b"', '"c".ov']]) {
    const folder = new LaunchFolder({ afterHandshake: 'stop' }, { scripts, name });
    session = await clientSession(folder, ['stopped']);
    await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
    const launched = await session.request('launch', { program: folder.script });
    assert.equal(launched.success, true, folder.script);
    await until(() => session.events.length === 1, `the stop in ${folder.script}`);
    const trace = await session.request('stackTrace', { threadId: 1 });
    assert.deepStrictEqual(trace.body.stackFrames.map((f) => [f.line, f.source]), [[1, { name, path: folder.script }]]);

    const start = folder.log().find((e) => e.event === 'start');
    const listen = folder.log().find((e) => e.event === 'listen');
    assert.deepStrictEqual(start.args, folder.expectedArgs(listen.what));
    // The adapter ignores SIGPIPE itself; the script it debugs must not.
    assert.deepStrictEqual({ ignored: start.ignored, blocked: start.blocked }, { ignored: [], blocked: [] });
    await closeAndDispose(session);
    session = undefined;
  }
});

test('DebugClient: the script\'s end gives "terminated" after all its output; the adapter answers on and exits 0 at the end of its input', async () => {
  const folder = new LaunchFolder({
    afterHandshake: 'run',
    output: { 2: { stdout: 'two\n' }, 4: { stderr: 'four\n' }, 5: { stdout: 'five\n' } },
  });
  session = await clientSession(folder, ['terminated']);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  await session.request('launch', { program: folder.script });
  await until(() => session.events.length === 1, '"terminated"');

  const written = session.messages();
  const end = written.findIndex((m) => m.event === 'terminated');
  const output = written.filter((m) => m.event === 'output');
  assert.deepStrictEqual(
    output.filter((m) => m.body.category === 'stdout').map((m) => m.body.output).join(''),
    'two\nfive\n',
  );
  assert.deepStrictEqual(
    output.filter((m) => m.body.category === 'stderr').map((m) => m.body.output).join(''),
    'four\novdebug: the interpreter ended with exit status 0\n',
  );
  assert.ok(written.slice(end + 1).every((m) => m.event !== 'output'), 'output after "terminated"');
  assert.equal(folder.log().at(-1).what, 'end of script');

  const again = await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize after the end');
  assert.equal(again.success, true);
  session.proc.stdin.end();
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
});

test('DebugClient: without a usable "orvane.cnf" "initialize" is refused, naming the file looked for and what was wrong', async () => {
  const cases = [
    [undefined, 'No such file or directory'],
    ['{"orvanepath": 5}', 'no JSON object with the text member "orvanepath"'],
    ['{"orvanepath": ""}', '"orvanepath" is empty'],
  ];
  for (const [cnf, cause] of cases) {
    session = await new ClientSession({ cnf }).start();
    const file = path.join(session.folder.dir, 'orvane.cnf');
    await assert.rejects(within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize'), {
      message: `settings -> Extensions -> Orvane -> orvane is null (${file}: ${cause})`,
    });
    await closeAndDispose(session);
    session = undefined;
  }
});

test('DebugClient: a second launch while the interpreter runs is refused and starts nothing', async () => {
  const folder = new LaunchFolder();
  session = await clientSession(folder, ['initialized']);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  await session.request('launch', { program: folder.script });
  await until(() => session.events.length === 1, '"initialized"');
  await assert.rejects(session.request('launch', { program: folder.script }), {
    message: 'launch.json: Missing property "debugport". (an interpreter is running already)',
  });
  assert.equal(folder.log().filter((e) => e.event === 'start').length, 1);
  assert.equal(session.events.length, 1);
  // The running one is still served and ended with the adapter.
  session.proc.stdin.end();
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
});

test('DebugClient: an interpreter that opens its port late is still reached', async () => {
  // Two seconds: well past the adapter's first pause of one second, well
  // within the time it goes on trying.
  const folder = new LaunchFolder({ startDelayMs: 2000 });
  session = await clientSession(folder, ['initialized']);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  const launched = await session.request('launch', { program: folder.script });
  assert.equal(launched.success, true);
  await until(() => session.events.length === 1, '"initialized"');
  const log = folder.log().map((e) => e.event);
  assert.deepStrictEqual(log.slice(0, 4), ['start', 'late-start', 'listen', 'connected']);
});

test('DebugClient: a launch that fails names its cause after the "debugport" message', async () => {
  const DEBUGPORT = 'launch.json: Missing property "debugport".';
  // Each interpreter in place of the fake: none, one that may not run, one
  // that exits at once, one that never opens its port.
  const cases = [
    ['no interpreter', null, (exe) => `cannot start ${exe}: No such file or directory`],
    ['not executable', { text: '#!/bin/sh\n', mode: 0o644 }, (exe) => `cannot start ${exe}: Permission denied`],
    ['exits at once', { text: '#!/bin/sh\nexit 3\n', mode: 0o755 }, (exe, port) => `${exe} ended with exit status 3 before it opened port ${port}`],
    ['never listens', { text: '#!/bin/sh\nexec sleep 60\n', mode: 0o755 }, (exe, port) => `no connection to 127.0.0.1:${port} within 5 s: Connection refused`],
  ];
  for (const [name, interpreter, cause] of cases) {
    const folder = new LaunchFolder();
    rmSync(folder.executable);
    if (interpreter) {
      writeFileSync(folder.executable, interpreter.text);
      chmodSync(folder.executable, interpreter.mode);
    }
    session = await clientSession(folder);
    await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
    const port = await freePort();
    await assert.rejects(session.request('launch', { program: folder.script, debugport: port }), {
      message: `${DEBUGPORT} (${cause(folder.executable, port)})`,
    }, name);
    await closeAndDispose(session);
    session = undefined;
  }
  // A program path the interpreter cannot be given.
  const folder = new LaunchFolder();
  session = await clientSession(folder);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  await assert.rejects(session.request('launch', { program: 'a.o' }), {
    message: `${DEBUGPORT} (the program's path has 3 bytes, not 4 to 1024)`,
  });
});

test('DebugClient: a failed handshake names its cause after the version message and closes the link; a later launch starts anew', async () => {
  // The interpreter accepts the connection and never greets.
  const folder = new LaunchFolder({ fault: 'no-hello', afterHandshake: 'stop' });
  session = await clientSession(folder, ['initialized', 'terminated']);
  await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
  const port = await freePort();
  await assert.rejects(session.request('launch', { program: folder.script, debugport: port }), {
    message: `orvane version is too low. (no handshake on 127.0.0.1:${port} within 3 s)`,
  });
  // The interpreter has been ended with its link before the answer; the
  // session goes on as after any failed launch: nothing was "initialized"
  // or "terminated".
  const { pid } = folder.log().find((e) => e.event === 'start');
  assert.throws(() => process.kill(pid, 0), { code: 'ESRCH' });
  assert.deepStrictEqual(session.events, []);
  folder.write(path.join('my scripts', 'main.ov.fake.json'), JSON.stringify({ afterHandshake: 'stop' }));
  const launched = await session.request('launch', { program: folder.script, debugport: port });
  assert.equal(launched.success, true);
  await until(() => session.events.some((e) => e.event === 'initialized'), '"initialized"');
  assert.equal(folder.log().filter((e) => e.event === 'start').length, 2);
});

test('DebugClient: a "debugport" where another program listens is named as the cause of the failed handshake, and that program\'s connection is closed', async () => {
  let closed = false;
  const other = createServer((socket) => {
    socket.on('error', () => {});
    socket.on('close', () => {
      closed = true;
    });
  });
  await new Promise((resolve) => other.listen(0, '127.0.0.1', resolve));
  try {
    const { port } = other.address();
    const folder = new LaunchFolder();
    session = await clientSession(folder, ['output', 'terminated']);
    await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
    await assert.rejects(session.request('launch', { program: folder.script, debugport: port }), {
      message:
        `orvane version is too low. (another program listens on 127.0.0.1:${port}: it completed no handshake ` +
        `within 3 s, and ${folder.executable} ended with exit status 3)`,
    });
    await until(() => closed, 'the other program\'s connection closed');
    // The interpreter's own words still reach the console.
    const stderr = session.events.filter((e) => e.body?.category === 'stderr').map((e) => e.body.output).join('');
    assert.match(stderr, new RegExp(`cannot listen on 127\\.0\\.0\\.1:${port}`));
    assert.ok(session.events.every((e) => e.event !== 'terminated'));
  } finally {
    other.close();
  }
});

// A raw adapter that asks for the terminal; `answer` makes the editor's
// response to the reverse request.
async function terminalSession(folder, answer) {
  session = new RawAdapter({ folder, onRequest: answer });
  const init = await session.request('initialize', { supportsRunInTerminalRequest: true, pathFormat: 'path' });
  assert.equal(init.success, true);
  return session;
}

// Starts what the reverse request asks for, as an editor's terminal would.
function startInTerminal(request) {
  const [program, ...args] = request.arguments.args;
  const child = spawn(program, args, { cwd: request.arguments.cwd, stdio: 'ignore' });
  child.ended = new Promise((resolve) => child.on('exit', (code, signal) => resolve({ code, signal })));
  started.push(child);
  return child;
}

test('runInTerminal: the reverse request comes before the launch response; the editor starts the fake and answers its pid; "initialized" follows; the end of input ends that process', async () => {
  const folder = new LaunchFolder();
  let child;
  await terminalSession(folder, (request) => {
    child = startInTerminal(request);
    return RawAdapter.responseTo(request, { shellProcessId: child.pid });
  });
  const launched = await session.request('launch', { program: folder.script, debugport: 0 });
  assert.equal(launched.success, true);

  const reverse = session.messages.find((m) => m.type === 'request');
  const port = Number(/^-debugport=(\d+)$/.exec(reverse.arguments.args[4])?.[1]);
  assert.ok(port > 0);
  assert.deepStrictEqual(reverse, {
    seq: launched.seq - 1,
    type: 'request',
    command: 'runInTerminal',
    arguments: {
      kind: 'integrated',
      title: 'debug',
      cwd: folder.scriptDir,
      args: [folder.executable, ...folder.expectedArgs(port)],
    },
  });

  const initialized = await session.waitFor((m) => m.event === 'initialized', '"initialized"');
  assert.equal(initialized.seq, launched.seq + 1);
  await folder.waitForLog((e) => e.event === 'recv' && e.type === 'HELLO', 'the adapter\'s HELLO');
  assert.deepStrictEqual(folder.log()[0].args, folder.expectedArgs(port));

  session.closeInput();
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
  assert.deepStrictEqual(await within(child.ended, DEADLINE_MS, 'the fake\'s end'), { code: null, signal: 'SIGKILL' });
});

test('runInTerminal: an answer without a pid still gives "initialized", and no process is signalled', async () => {
  const folder = new LaunchFolder();
  let child;
  await terminalSession(folder, (request) => {
    child = startInTerminal(request);
    return RawAdapter.responseTo(request, {});
  });
  const launched = await session.request('launch', { program: folder.script });
  assert.equal(launched.success, true);
  await session.waitFor((m) => m.event === 'initialized', '"initialized"');
  await folder.waitForLog((e) => e.event === 'connected', 'the connection');

  // The fake ends on its own when the adapter's connection goes.
  session.closeInput();
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
  assert.deepStrictEqual(await within(child.ended, DEADLINE_MS, 'the fake\'s end'), { code: 0, signal: null });
  assert.equal(folder.log().at(-1).what, 'peer closed');
});

// The last two messages the adapter wrote, once "terminated" has come: how
// the interpreter ended (a stderr "output" event), then "terminated".
async function endSaid() {
  await session.waitFor((m) => m.event === 'terminated', '"terminated"');
  const [said, end] = session.messages.slice(-2);
  assert.equal(end.event, 'terminated');
  return said.event === 'output' && said.body.category === 'stderr' ? said.body.output : null;
}

for (const { how, scenario, end, said } of [
  {
    how: 'exits with status 3',
    scenario: { afterHandshake: 'run', exitCode: 3 },
    said: 'ovdebug: the interpreter ended with exit status 3\n',
  },
  {
    how: 'is killed with SIGKILL at a stop',
    scenario: { afterHandshake: 'stop' },
    end: (pid) => process.kill(pid, 'SIGKILL'),
    said: 'ovdebug: the interpreter was ended by signal 9 (Killed)\n',
  },
  {
    how: 'is ended by "disconnect"',
    scenario: { afterHandshake: 'stop' },
    end: () => session.request('disconnect', {}),
    said: null,
  },
]) {
  test(`an interpreter the adapter started that ${how}: how it ended is said before "terminated" unless the session ended it`, async () => {
    const folder = new LaunchFolder(scenario);
    session = new RawAdapter({ folder });
    await session.request('initialize', { pathFormat: 'path' });
    assert.equal((await session.request('launch', { program: folder.script })).success, true);
    if (end) {
      await session.waitFor((m) => m.event === 'stopped', '"stopped"');
      await end(folder.log().find((e) => e.event === 'start').pid);
    }
    assert.equal(await endSaid(), said);
  });
}

test('runInTerminal: an interpreter in the editor\'s terminal that ends is said to have closed the link, before "terminated"', async () => {
  const folder = new LaunchFolder({ afterHandshake: 'run', exitCode: 3 });
  let child;
  await terminalSession(folder, (request) => {
    child = startInTerminal(request);
    return RawAdapter.responseTo(request, { shellProcessId: child.pid });
  });
  assert.equal((await session.request('launch', { program: folder.script })).success, true);
  assert.equal(await endSaid(), 'ovdebug: the link to the interpreter closed\n');
  assert.deepStrictEqual(await within(child.ended, DEADLINE_MS, 'the fake\'s end'), { code: 3, signal: null });
});

test('runInTerminal refused: after the wait for the interpreter, the failure names the refusal and the editor\'s message after its cause', async () => {
  const folder = new LaunchFolder();
  await terminalSession(folder, (request) => ({ ...RawAdapter.responseTo(request, undefined, false), message: 'no terminal' }));
  assert.equal((await session.request('launch', { program: folder.script })).success, true);
  const reverse = session.messages.find((m) => m.type === 'request');
  const port = Number(/^-debugport=(\d+)$/.exec(reverse.arguments.args[4])?.[1]);
  assert.equal(
    await endSaid(),
    `launch.json: Missing property "debugport". (no connection to 127.0.0.1:${port} within 5 s: Connection refused; ` +
      'the editor refused to run the interpreter in its terminal: no terminal)\n',
  );
  assert.deepStrictEqual(folder.log(), []);
});
