// A debug session of ovdebug against the fake interpreter, driven by
// DebugClient as an editor drives it: a breakpoint hit, the stack, the step
// commands, continue to the end, and "disconnect"; a stack reply that never
// comes or comes late.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { ClientSession, DEADLINE_MS, FakeDebugFolder, RawAdapter, within } from './dap-session.mjs';

// Line 2 calls f (lines 6 and 7); line 3 runs after it.
const SCRIPT = [
  'var a = 1', // 1
  'var b = f(a)', // 2
  'print(b)', // 3
  '', // 4
  'function f(x) {', // 5
  '  var y = x + 1', // 6
  '  return y', // 7
  '}', // 8
].join('\n');

// What a breakpoint with a condition is answered: the adapter stops there all
// the same.
const CONDITION_SAID = 'Conditions are not supported: the adapter stops here whatever the condition.';

const IN_F = [{ func: 'f' }, { func: 'main', line: 2 }];
const SCENARIO = {
  walk: [1, 2, 6, 7, 3],
  steps: { 2: { next: 3 }, 6: { stepOut: 3 } },
  output: { 3: { stdout: '2\n' } },
  stops: { 6: { frames: IN_F }, 7: { frames: IN_F } },
};

let session;
afterEach(async () => {
  await session?.dispose();
  session = undefined;
});

function start(scenario = SCENARIO) {
  const folder = new FakeDebugFolder({ script: SCRIPT, scenario });
  session = new ClientSession({ folder });
  return session.start();
}

// The next "stopped" event and the top frame of the stack it reports.
async function stopAfter(dc, request, line) {
  const [stopped] = await Promise.all([dc.waitForEvent('stopped'), request]);
  assert.equal(stopped.body.reason, 'breakpoint', 'every stop is reported as a breakpoint');
  const trace = await session.request('stackTrace', { threadId: stopped.body.threadId });
  assert.equal(trace.body.stackFrames[0].line, line);
  return trace.body;
}

test('a breakpoint is hit, the steps and continue are sent as asked, and the script runs to its end', async () => {
  await start();
  const { dc } = session;
  const program = session.folder.program;
  assert.deepStrictEqual((await session.request('threads')).body, { threads: [] });
  await dc.hitBreakpoint({ program }, { path: program, line: 2 });
  assert.deepStrictEqual((await session.request('threads')).body, {
    threads: [{ id: 1, name: 'thread1' }],
  });

  // Each request is answered at once under its own name; the stop follows.
  let body = await stopAfter(dc, dc.stepInRequest({ threadId: 1 }), 6);
  assert.deepStrictEqual(
    body.stackFrames.map((f) => [f.name, f.line]),
    [
      ['f', 6],
      ['main', 2],
    ],
  );
  body = await stopAfter(dc, dc.nextRequest({ threadId: 1 }), 7);
  body = await stopAfter(dc, dc.stepOutRequest({ threadId: 1 }), 3);
  assert.deepStrictEqual(body.stackFrames.map((f) => f.name), ['main']);
  const scopes = await session.request('scopes', { frameId: body.stackFrames[0].id });
  assert.deepStrictEqual(scopes.body, { scopes: [] });

  const [cont] = await Promise.all([
    session.request('continue', { threadId: 1 }),
    dc.assertOutput('stdout', '2\n'),
    dc.waitForEvent('terminated'),
  ]);
  assert.deepStrictEqual(cont.body, { allThreadsContinued: true });
  assert.deepStrictEqual(session.folder.received(['CONTINUE', 'NEXT', 'STEP_IN', 'STEP_OUT']), [
    'CONTINUE',
    'STEP_IN',
    'NEXT',
    'STEP_OUT',
    'CONTINUE',
  ]);

  // The adapter goes on answering until "disconnect", then ends with 0.
  assert.deepStrictEqual((await session.request('threads')).body, {
    threads: [{ id: 1, name: 'thread1' }],
  });
  await session.request('disconnect', {});
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
});

test('the breakpoints reach the interpreter as set; the script is let run once', async () => {
  await start();
  const { dc } = session;
  const program = session.folder.program;
  await Promise.all([dc.waitForEvent('initialized'), dc.launch({ program })]);
  const set = await session.request('setBreakpoints', {
    source: { path: program },
    lines: [7, 6],
    breakpoints: [{ line: 7, condition: 'x > 1' }, { line: 6 }],
  });
  assert.deepStrictEqual(set.body.breakpoints, [
    { verified: true, line: 7, message: CONDITION_SAID },
    { verified: true, line: 6 },
  ]);
  await session.request('setBreakpoints', { source: { path: program }, lines: [6] });
  await Promise.all([
    dc.waitForEvent('stopped'),
    session.request('setExceptionBreakpoints', { filters: [] }),
    session.request('configurationDone'),
  ]);
  const trace = await session.request('stackTrace', { threadId: 1 });
  assert.equal(trace.body.stackFrames[0].line, 6);
  const log = session.folder.fakeLog().filter((e) => e.event === 'recv' && e.type !== 'HELLO');
  assert.deepStrictEqual(
    log.map((e) => [e.type, e.line ?? null]),
    [
      ['CLEAR_BREAKPOINTS', null],
      ['ADD_BREAKPOINT', 7],
      ['ADD_BREAKPOINT', 6],
      ['CLEAR_BREAKPOINTS', null],
      ['ADD_BREAKPOINT', 6],
      ['CONTINUE', null],
      ['GET_STACK', null],
    ],
  );
});

test('a client that sends only "breakpoints" (no "lines") stops at them, in the order given', async () => {
  await start();
  const { dc } = session;
  const program = session.folder.program;
  await Promise.all([dc.waitForEvent('initialized'), dc.launch({ program })]);
  // The request as today's clients send it, through DebugClient's own call.
  const set = await within(
    dc.setBreakpointsRequest({ source: { path: program }, breakpoints: [{ line: 7 }, { line: 6, condition: 'x > 1' }] }),
    DEADLINE_MS,
    'setBreakpoints',
  );
  assert.deepStrictEqual(set.body.breakpoints, [
    { verified: true, line: 7 },
    { verified: true, line: 6, message: CONDITION_SAID },
  ]);
  await Promise.all([dc.waitForEvent('stopped'), dc.configurationDoneRequest()]);
  const trace = await session.request('stackTrace', { threadId: 1 });
  assert.equal(trace.body.stackFrames[0].line, 6);
  const adds = session.folder.fakeLog().filter((e) => e.event === 'recv' && e.type === 'ADD_BREAKPOINT');
  assert.deepStrictEqual(adds.map((e) => e.line), [7, 6]);
  await Promise.all([dc.waitForEvent('stopped'), dc.continueRequest({ threadId: 1 })]);
  assert.equal((await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].line, 7);
});

test('a client that counts lines from 0 and names files by URI stops where it asked and sees the stack in its own form', async () => {
  const folder = new FakeDebugFolder({ script: SCRIPT, scenario: SCENARIO, name: '\u00e9+1.ov' });
  session = new ClientSession({ folder });
  await session.start();
  const { dc } = session;
  const program = folder.program;
  const uri = pathToFileURL(program).href;
  assert.equal((await session.request('initialize', { adapterID: 'orvane', linesStartAt1: false, pathFormat: 'uri' })).success, true);
  await Promise.all([dc.waitForEvent('initialized'), session.request('launch', { program })]);
  // Line 5 from 0 is the script's line 6; a line that is no integer is not
  // sent, and a logpoint stops all the same.
  const set = await session.request('setBreakpoints', {
    source: { path: uri },
    breakpoints: [{ line: 5, logMessage: 'y={y}' }, { line: 2.5 }],
  });
  assert.deepStrictEqual(set.body.breakpoints, [
    {
      verified: true,
      line: 5,
      message: 'Log messages are not supported: the adapter stops here instead of logging the message.',
    },
    { verified: false, message: 'The line is not an integer: no breakpoint is set.' },
  ]);

  await Promise.all([dc.waitForEvent('stopped'), session.request('configurationDone')]);
  const adds = folder.fakeLog().filter((e) => e.event === 'recv' && e.type === 'ADD_BREAKPOINT');
  assert.deepStrictEqual(adds.map((e) => [e.path, e.line]), [[program, 6]]);
  const trace = await session.request('stackTrace', { threadId: 1 });
  assert.deepStrictEqual(
    trace.body.stackFrames.map((f) => [f.name, f.line, fileURLToPath(f.source.path)]),
    [
      ['f', 5, program],
      ['main', 1, program],
    ],
  );
  assert.ok(trace.body.stackFrames.every((f) => f.source.path.startsWith('file:///')));
});

test('frame ids are new at every stackTrace, numbered from 1 in the order of the stack', async () => {
  await start();
  const { dc } = session;
  const program = session.folder.program;
  const [, , first] = await dc.hitBreakpoint({ program }, { path: program, line: 6 });
  const second = await session.request('stackTrace', { threadId: 1, startFrame: 1, levels: 1 });
  const summary = (body) => [body.totalFrames, body.stackFrames.map((f) => [f.id, f.name, f.line])];
  assert.deepStrictEqual(summary(first.body), [
    2,
    [
      [1, 'f', 6],
      [2, 'main', 2],
    ],
  ]);
  assert.deepStrictEqual(summary(second.body), [
    2,
    [
      [3, 'f', 6],
      [4, 'main', 2],
    ],
  ]);
  for (const f of second.body.stackFrames) {
    assert.deepStrictEqual(
      [f.column, f.presentationHint, f.source],
      [1, 'label', { name: 'main.ov', path: program }],
    );
  }
});

test('"disconnect" kills the interpreter, and the adapter then ends with status 0', async () => {
  await start();
  const { dc } = session;
  const program = session.folder.program;
  await dc.hitBreakpoint({ program }, { path: program, line: 2 });
  const fakePid = session.folder.fakeLog().find((e) => e.event === 'start').pid;
  assert.ok(fakePid > 0);
  const [answer] = await Promise.all([session.request('disconnect', {}), dc.waitForEvent('terminated')]);
  assert.equal(answer.success, true);
  assert.deepStrictEqual(await session.exited(), { code: 0, signal: null });
  // Reaped by the adapter before it ended: the process is gone.
  assert.throws(() => process.kill(fakePid, 0), { code: 'ESRCH' });
});

test('"disconnect" before any launch is answered, and the adapter goes on serving', async () => {
  session = new RawAdapter({ cnf: { orvanepath: '/opt/ov/' } });
  const answer = await session.request('disconnect', { terminateDebuggee: true });
  assert.equal(answer.success, true);
  const threads = await session.request('threads');
  assert.deepStrictEqual(threads.body, { threads: [] });
  const stack = await session.request('stackTrace', { threadId: 1 });
  assert.deepStrictEqual(stack.body, { totalFrames: 0, stackFrames: [] });
  assert.equal(session.proc.exitCode, null);
});

// Waits until a stop at line 6 of a session whose fake has `fault`.
async function stopWithFault(fault) {
  await start({ ...SCENARIO, fault });
  const { dc } = session;
  const program = session.folder.program;
  await Promise.all([
    dc.waitForEvent('stopped'),
    dc.waitForEvent('initialized').then(async () => {
      await session.request('setBreakpoints', { source: { path: program }, lines: [6] });
      await session.request('setExceptionBreakpoints', { filters: [] });
    }),
    dc.launch({ program }),
  ]);
}

// The stack of the current stop, and how long the answer took.
async function timedStackTrace() {
  const asked = Date.now();
  const trace = await session.request('stackTrace', { threadId: 1 });
  return [trace.body, Date.now() - asked];
}

test('a withheld stack is answered with no frames when the reply deadline has passed', async () => {
  await stopWithFault({ kind: 'withhold-reply', on: 1 });
  const [body, ms] = await timedStackTrace();
  assert.deepStrictEqual(body, { totalFrames: 0, stackFrames: [] });
  assert.ok(ms >= 2500 && ms < DEADLINE_MS / 2, `answered after ${ms} ms`);
  // The adapter serves on.
  assert.deepStrictEqual((await session.request('threads')).body, {
    threads: [{ id: 1, name: 'thread1' }],
  });
});

test('a late stack answers nobody: the next stackTrace gets its own frames', async () => {
  await stopWithFault({ kind: 'late-reply', on: 1, delayMs: 4500 });
  const [empty] = await timedStackTrace();
  assert.deepStrictEqual(empty, { totalFrames: 0, stackFrames: [] });
  const [body] = await timedStackTrace();
  assert.deepStrictEqual(
    body.stackFrames.map((f) => [f.id, f.name]),
    [
      [1, 'f'],
      [2, 'main'],
    ],
  );
});
