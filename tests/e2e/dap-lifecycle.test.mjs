// The life of an ovdebug process and the envelope of what it writes: every
// request answered under one sequence of "seq" numbers, refusals with
// "success": false, the framing of what a client may send, and the end of
// standard input.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { ClientSession, RawAdapter, frame, until } from './dap-session.mjs';

// Commands that no handler will ever serve: the table is case-sensitive.
const UNKNOWN = 'orvane/noSuchCommand';

let session;
afterEach(async () => {
  await session?.dispose();
  session = undefined;
});

test('DebugClient: an unknown command is refused with its message; seq numbers run on without gaps', async () => {
  session = await new ClientSession().start();
  await assert.rejects(session.request(UNKNOWN, { a: 1 }), { message: `unknown command: ${UNKNOWN}` });
  await assert.rejects(session.request('Initialize', {}), { message: 'unknown command: Initialize' });
  await assert.rejects(session.request(UNKNOWN), { message: `unknown command: ${UNKNOWN}` });
  const written = session.messages();
  assert.equal(written.length, 3);
  assert.deepStrictEqual(written.map((m) => m.seq), [1, 2, 3]);
  assert.deepStrictEqual(written.map((m) => m.request_seq), [1, 2, 3]);
  session.proc.stdin.end();
  assert.deepStrictEqual(await session.exited(2000), { code: 0, signal: null });
});

test('an error response carries "success": false, its command and its message, exactly', async () => {
  session = new RawAdapter();
  const answer = await session.request(UNKNOWN, {});
  assert.deepStrictEqual(answer, {
    seq: 1,
    type: 'response',
    request_seq: 1,
    command: UNKNOWN,
    success: false,
    message: `unknown command: ${UNKNOWN}`,
  });
});

test('two requests in one write are answered in order', async () => {
  session = new RawAdapter();
  session.writeRaw(
    frame(`{"seq":1,"type":"request","command":"${UNKNOWN}"}`) +
      frame('{"seq":2,"type":"request","command":"Initialize"}'),
  );
  const [first, second] = await session.waitForCount(2, 'two answers');
  assert.deepStrictEqual([first.seq, first.request_seq, first.command], [1, 1, UNKNOWN]);
  assert.deepStrictEqual([second.seq, second.request_seq, second.command], [2, 2, 'Initialize']);
});

test('"seq" is read as an integer: absent gives 0, 5.0 gives 5, 1e2 gives 100', async () => {
  session = new RawAdapter();
  session.sendJson(`{"type":"request","command":"${UNKNOWN}"}`);
  session.sendJson(`{"seq":5.0,"type":"request","command":"${UNKNOWN}"}`);
  session.sendJson(`{"seq":1e2,"type":"request","command":"${UNKNOWN}"}`);
  session.sendJson(`{"seq":"3","type":"request","command":"${UNKNOWN}"}`);
  const answers = await session.waitForCount(4, 'four answers');
  assert.deepStrictEqual(answers.map((m) => m.request_seq), [0, 5, 100, 0]);
  assert.deepStrictEqual(answers.map((m) => m.seq), [1, 2, 3, 4]);
});

test('what is no request goes unanswered; the adapter stays in step', async () => {
  session = new RawAdapter();
  session.writeRaw('this is not a header\r\n');
  session.sendJson('not json at all');
  session.sendJson('{"seq":1,"type":"event","event":"x","command":"x"}');
  session.sendJson(`{"seq":2,"type":"response","command":"${UNKNOWN}","success":true}`);
  session.sendJson('{"seq":3,"command":"x"}');
  session.sendJson('{"seq":4,"type":"response"}');
  const body = '{"seq":6,"type":"Request","command":"Initialize"}';
  session.writeRaw(`Content-Length: ${body.length}\r\nContent-Type: application/json\r\n\r\n${body}`);
  session.sendJson(`{"seq":7,"type":"request","command":"${UNKNOWN}"}`);
  await session.waitFor((m) => m.request_seq === 7, 'the last answer');
  assert.deepStrictEqual(
    session.messages.map((m) => [m.seq, m.request_seq, m.success]),
    [
      [1, 6, false],
      [2, 7, false],
    ],
  );
  // Only the line that is no header is said: it was skipped (standard error is a pipe of its
  // own: what is said there may come after the answer).
  await until(() => session.stderr.endsWith('\n'), 'the skipped bytes said');
  assert.equal(session.stderr, 'ovdebug: skipped 22 bytes before a message header: "this is not a header\\r\\n"\n');
});

test('DebugClient: a request without a command, with one that is no string or an empty one, is refused saying what is wrong', async () => {
  session = await new ClientSession().start();
  const cases = [
    [undefined, 'the request has no "command"'],
    [5, 'the request\'s "command" is not a string'],
    ['', 'the request\'s "command" is empty'],
  ];
  for (const [command, message] of cases) {
    await assert.rejects(session.request(command, {}), { message }, `command ${JSON.stringify(command)}`);
  }
  // Each has had its one answer, under its own seq, and the adapter serves on.
  await assert.rejects(session.request(UNKNOWN), { message: `unknown command: ${UNKNOWN}` });
  const written = session.messages();
  assert.deepStrictEqual(
    written.map((m) => [m.type, m.request_seq, m.success, m.command]),
    [
      ['response', 1, false, ''],
      ['response', 2, false, ''],
      ['response', 3, false, ''],
      ['response', 4, false, UNKNOWN],
    ],
  );
});

test('closing standard input ends the process with status 0 after the answers', async () => {
  session = new RawAdapter();
  session.sendJson(`{"seq":1,"type":"request","command":"${UNKNOWN}"}`);
  session.closeInput();
  assert.deepStrictEqual(await session.exited(2000), { code: 0, signal: null });
  assert.equal(session.messages.length, 1);
});

test('closing standard input in the middle of a message ends the process too', async () => {
  session = new RawAdapter({ cnf: { orvanepath: '/opt/ov/' } });
  session.proc.stdin.end('Content-Length: 100\r\n\r\n{"seq":1,');
  assert.deepStrictEqual(await session.exited(2000), { code: 0, signal: null });
  assert.deepStrictEqual(session.messages, []);
  await until(() => session.stderr.endsWith('\n'), 'the skipped bytes said');
  assert.equal(session.stderr, 'ovdebug: skipped 32 bytes at the end of the input: "Content-Length: 100\\r\\n\\r\\n{\\"seq\\":1,"\n');
});

test('a body above 50 MiB is thrown away with a line on standard error; the next request is answered', async () => {
  session = new RawAdapter();
  const length = 52428801;
  session.writeRaw(`Content-Length: ${length}\r\n\r\n`);
  session.writeRaw(Buffer.alloc(length, 'x'));
  session.sendJson(`{"seq":2,"type":"request","command":"${UNKNOWN}"}`);
  const answer = await session.waitFor((m) => m.request_seq === 2, 'the answer after the big body');
  assert.equal(answer.seq, 1);
  assert.match(session.stderr, /ovdebug: a message of 52428801 bytes was thrown away/);
});
