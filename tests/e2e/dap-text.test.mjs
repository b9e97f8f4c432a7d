// Text from the interpreter that is not valid UTF-8 reaches the editor as
// valid UTF-8: each ill-formed sequence as U+FFFD, in output events, stack
// frames, values, Map keys, class and member names and function names. Every
// message the adapter writes is decoded strictly (parseFrames).
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { closeAndDispose, FakeDebugFolder, RawAdapter } from './dap-session.mjs';

// 61 FF FE 62 C3 28 80: "a", two bytes no character holds, "b", a
// two-byte character cut short by "(", a stray continuation byte.
const BAD = Buffer.from([0x61, 0xff, 0xfe, 0x62, 0xc3, 0x28, 0x80]);
const FIXED = 'a\uFFFD\uFFFDb\uFFFD(\uFFFD';
const MARK = '@bad@';

// The scenario's JSON text with the bytes of BAD in place of each MARK.
function withBadBytes(scenario) {
  const pieces = [];
  JSON.stringify(scenario)
    .split(MARK)
    .forEach((text, i) => {
      if (i > 0) pieces.push(BAD);
      pieces.push(Buffer.from(text));
    });
  return Buffer.concat(pieces);
}

const SCRIPT = 'var a = 1\nprint(a)\nf(a)\nprint(2)\n';
const SCENARIO = {
  thread: 1,
  stdout: `out ${MARK}\n`,
  stderr: `err ${MARK}\n`,
  output: { 2: { stdout: `line ${MARK}\n` } },
  stops: {
    3: {
      frames: [{ func: `f${MARK}`, line: 3, source: `s${MARK}.ov`, path: `/w/p${MARK}.ov` }],
      values: [
        {
          s: `v${MARK}`,
          m: { map: [[1, `k${MARK}`, 2]] },
          o: { class: `C${MARK}`, members: [[`x${MARK}`, 1]], contents: true },
          fn: { function: `g${MARK}` },
        },
      ],
    },
  },
};

let session;
afterEach(async () => {
  await closeAndDispose(session);
  session = undefined;
});

test('ill-formed UTF-8 from the interpreter reaches the editor as U+FFFD, every message valid UTF-8', async () => {
  const folder = new FakeDebugFolder({ script: SCRIPT });
  folder.write('main.ov.fake.json', withBadBytes(SCENARIO));
  session = new RawAdapter({ folder });
  assert.equal((await session.request('initialize', { adapterID: 'orvane', pathFormat: 'path' })).success, true);
  assert.equal((await session.request('launch', { program: folder.program })).success, true);
  await session.waitFor((m) => m.event === 'initialized', '"initialized"');
  await session.request('setBreakpoints', { source: { path: folder.program }, lines: [3] });
  await session.request('configurationDone', {});
  await session.waitFor((m) => m.event === 'stopped', '"stopped"');

  const stack = await session.request('stackTrace', { threadId: 1 });
  const [frame] = stack.body.stackFrames;
  assert.equal(frame.name, `f${FIXED}`);
  assert.equal(frame.source.name, `s${FIXED}.ov`);
  assert.equal(frame.source.path, `/w/p${FIXED}.ov`);

  const evaluate = async (expression) =>
    (await session.request('evaluate', { expression, frameId: frame.id })).body;
  const variables = async (variablesReference) =>
    (await session.request('variables', { variablesReference })).body.variables;
  assert.equal((await evaluate('s')).result, `"v${FIXED}"`);
  assert.equal((await evaluate('fn')).result, `function g${FIXED}`);
  const map = await evaluate('m');
  assert.deepStrictEqual(
    (await variables(map.variablesReference)).map((v) => [v.name, v.value]),
    [[`["k${FIXED}"]`, '2']],
  );
  const object = await evaluate('o');
  assert.equal(object.result, `C${FIXED}`);
  assert.deepStrictEqual(
    (await variables(object.variablesReference)).map((v) => [v.name, v.value]),
    [[`x${FIXED}`, '1']],
  );

  await session.request('continue', { threadId: 1 });
  await session.waitFor((m) => m.event === 'terminated', '"terminated"');
  const printed = (category) =>
    session.messages
      .filter((m) => m.event === 'output' && m.body.category === category)
      .map((m) => m.body.output)
      .join('');
  assert.equal(printed('stdout'), `out ${FIXED}\nline ${FIXED}\n`);
  assert.equal(printed('stderr'), `err ${FIXED}\novdebug: the interpreter ended with exit status 0\n`);
});
