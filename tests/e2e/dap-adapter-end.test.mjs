// Editors end their debug adapter with a signal. The interpreter the adapter
// started ends with it, also one that does not end when its link closes and
// ignores SIGTERM, SIGHUP and SIGINT (the fake's "lingers"); a process that
// the editor started in its terminal is left to the editor.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { constants } from 'node:os';
import { ClientSession, DEADLINE_MS, FakeDebugFolder, RawAdapter, frame, parseFrames, until, within } from './dap-session.mjs';

const SCRIPT = 'var a = 1\nprint(a)\n';

// Whether `pid` names a process that has not ended: a zombie (ended, not yet
// reaped by whoever took it in) counts as ended.
function running(pid) {
  let stat;
  try {
    stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
  } catch {
    return false;
  }
  // The state follows the command's name, which is in parentheses.
  return stat.slice(stat.lastIndexOf(')') + 2)[0] !== 'Z';
}

let session;
let editorsChild;
afterEach(async () => {
  if (editorsChild && running(editorsChild.pid)) editorsChild.kill('SIGKILL');
  editorsChild = undefined;
  await session?.dispose();
  session = undefined;
});

for (const signal of ['SIGTERM', 'SIGHUP', 'SIGINT', 'SIGKILL']) {
  test(`${signal} to ovdebug ends the interpreter it started, one that ignores its link closing too`, async () => {
    const folder = new FakeDebugFolder({ script: SCRIPT, scenario: { lingers: true, afterHandshake: 'stop' } });
    session = await new ClientSession({ folder }).start();
    await within(session.dc.initializeRequest(), DEADLINE_MS, 'initialize');
    await Promise.all([
      session.request('launch', { program: folder.program }),
      session.dc.waitForEvent('stopped'),
    ]);
    const pid = folder.fakeLog().find((e) => e.event === 'start').pid;
    assert.ok(running(pid));

    session.proc.kill(signal);
    const end = await session.exited();
    // The three it handles end it as a shell reports it: 128 + the number.
    assert.deepStrictEqual(
      end,
      signal === 'SIGKILL' ? { code: null, signal } : { code: 128 + constants.signals[signal], signal: null },
    );
    await until(() => !running(pid), 'the interpreter\'s end');
    // What it wrote up to its end is whole messages.
    const { messages, rest } = parseFrames(session.output());
    assert.equal(rest.length, 0);
    assert.ok(messages.some((m) => m.event === 'stopped'));
  });
}

test('SIGTERM to ovdebug leaves the interpreter that the editor started in its terminal to the editor', async () => {
  const folder = new FakeDebugFolder({ script: SCRIPT, scenario: { lingers: true } });
  session = new RawAdapter({
    folder,
    onRequest: (request) => {
      const [program, ...args] = request.arguments.args;
      editorsChild = spawn(program, args, { cwd: request.arguments.cwd, stdio: 'ignore' });
      return RawAdapter.responseTo(request, { shellProcessId: editorsChild.pid });
    },
  });
  await session.request('initialize', { supportsRunInTerminalRequest: true });
  await session.request('launch', { program: folder.program });
  await session.waitFor((m) => m.event === 'initialized', '"initialized"');

  session.proc.kill('SIGTERM');
  assert.deepStrictEqual(await session.exited(), { code: 128 + constants.signals.SIGTERM, signal: null });
  // A kill sent before the adapter's end would have landed by now.
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(running(editorsChild.pid), 'the editor\'s process was ended');
  assert.equal(editorsChild.exitCode, null);
  assert.equal(editorsChild.signalCode, null);
});

// An interpreter that stops answering, an evaluate waiting for it and 19
// more queued behind, then the end: the end goes ahead of them. Each
// evaluate is answered at once as failed, none waits out its reply deadline
// (which would say "no reply to evaluate ... within 3000 ms" for each, and
// answer "disconnect" a minute later), and the adapter ends as ever.
for (const end of ['disconnect', 'the end of the input', 'SIGTERM']) {
  test(`${end} goes ahead of 20 evaluates queued for an interpreter that stopped answering`, async () => {
    const folder = new FakeDebugFolder({
      script: SCRIPT,
      scenario: { afterHandshake: 'stop', fault: { kind: 'stop-answering', on: 2 } },
    });
    session = new RawAdapter({ folder });
    await session.request('initialize', {});
    await session.request('launch', { program: folder.program });
    await session.waitFor((m) => m.event === 'stopped', '"stopped"');
    const stack = await session.request('stackTrace', { threadId: 1 });
    const frameId = stack.body.stackFrames[0].id;

    const evaluates = [];
    let text = '';
    for (let i = 0; i < 20; ++i) {
      const seq = session.seq++;
      evaluates.push(seq);
      text += frame(JSON.stringify({ seq, type: 'request', command: 'evaluate', arguments: { expression: 'a', frameId } }));
    }
    session.writeRaw(text);
    // The first has gone out to the interpreter, whose answer never comes.
    await until(() => folder.received(['EVALUATE']).length === 1, 'the first evaluate at the interpreter');

    const pid = folder.fakeLog().find((e) => e.event === 'start').pid;
    let answer;
    if (end === 'disconnect') answer = session.request('disconnect', { restart: false });
    else if (end === 'SIGTERM') session.proc.kill('SIGTERM');
    else session.closeInput();
    const answers = await Promise.all(
      evaluates.map((seq) => session.waitFor((m) => m.type === 'response' && m.request_seq === seq, `evaluate ${seq}`)),
    );
    for (const a of answers) {
      assert.deepStrictEqual([a.command, a.success, a.message], ['evaluate', false, 'the session is ending']);
    }
    if (answer) assert.equal((await answer).success, true);
    assert.deepStrictEqual(
      await session.exited(),
      end === 'SIGTERM' ? { code: 128 + constants.signals.SIGTERM, signal: null } : { code: 0, signal: null },
    );
    // No evaluate waited for its reply deadline, and only the first went out.
    const waitedOut = session.messages.filter((m) => m.event === 'output' && /no reply to/.test(m.body.output));
    assert.deepStrictEqual(waitedOut, []);
    assert.equal(folder.received(['EVALUATE']).length, 1);
    await until(() => !running(pid), 'the interpreter\'s end');
  });
}
