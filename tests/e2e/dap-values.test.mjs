// Values at a stop, as an editor sees them: expressions evaluated in a
// frame of the stack, structured values expanded, and containers that the
// interpreter (here the fake) sent without their contents fetched when they
// are expanded.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { ClientSession, closeAndDispose, DEADLINE_MS, FakeDebugFolder, within } from './dap-session.mjs';

const SCRIPT = 'var a = [1, {}]\nvar b = ByteArray(16)\nf(a, b)\nprint(a)\nprint(b)\n';

// The stop at line 4: two frames, "f" (level 0) and "main" (level 1).
const ENTRIES = [[1, 'k', 2], [2, 'j', { list: [3] }]];
const STOP = {
  frames: [{ func: 'f', line: 4 }, { func: 'main', line: 3 }],
  values: [
    {
      x: 'inner',
      a: { array: [1, { map: ENTRIES, contents: false }] },
      'a[1]': { map: ENTRIES },
      b: { bytearray: [0, 127, 128, 255], maxLen: 16, writePos: 4, readPos: 0 },
      // Nodes 1 to 300, each with its number as "value" and the next as "next".
      list: { linked: 300 },
    },
    { x: 'outer' },
  ],
};

let session;
afterEach(async () => {
  await closeAndDispose(session);
  session = undefined;
});

// A session stopped at the breakpoint on line 4; resolves with the frames
// of the stack trace that DebugClient asked for on the stop.
async function stopAtLine4(scenario = {}) {
  const folder = new FakeDebugFolder({ script: SCRIPT, scenario: { thread: 1, stops: { 4: STOP }, ...scenario } });
  session = await new ClientSession({ folder }).start();
  const [, , stack] = await within(
    session.dc.hitBreakpoint({ program: folder.program }, { path: folder.program, line: 4 }),
    DEADLINE_MS,
    'the breakpoint',
  );
  return { folder, frames: stack.body.stackFrames };
}

async function evaluate(expression, frameId) {
  const answer = await session.request('evaluate', { expression, frameId });
  return answer.body;
}

async function variables(variablesReference) {
  const answer = await session.request('variables', { variablesReference });
  return answer.body.variables;
}

// The expressions the fake was asked for, with their levels.
function asked(folder) {
  return folder
    .fakeLog()
    .filter((e) => e.event === 'recv' && e.type === 'EVALUATE')
    .map((e) => `${e.expr}@${e.level}`);
}

test('evaluate in frame 2 after frame 1: each frame at its own level, a frame left drops its cache', async () => {
  const { folder, frames } = await stopAtLine4();
  assert.deepStrictEqual(
    frames.map((f) => f.name),
    ['f', 'main'],
  );
  const [inner, outer] = frames;
  assert.deepStrictEqual(await evaluate('x', inner.id), { result: '"inner"', variablesReference: 0 });
  assert.deepStrictEqual(await evaluate('x', inner.id), { result: '"inner"', variablesReference: 0 });
  assert.deepStrictEqual(await evaluate('x', outer.id), { result: '"outer"', variablesReference: 0 });
  assert.deepStrictEqual(await evaluate('x', inner.id), { result: '"inner"', variablesReference: 0 });
  // A frame that no stack trace gave answers "" and 0 and asks nothing.
  assert.deepStrictEqual(await evaluate('x', 0), { result: '', variablesReference: 0 });
  assert.deepStrictEqual(await evaluate('nothing', inner.id), { result: 'unknow', variablesReference: 0 });
  assert.deepStrictEqual(asked(folder), ['x@0', 'x@1', 'x@0', 'nothing@0']);
});

test('an Array whose element is a Map sent without contents: the Map is fetched by its path once', async () => {
  const { folder, frames } = await stopAtLine4();
  const array = await evaluate('a', frames[0].id);
  assert.equal(array.result, 'Array (size=2)');
  assert.ok(array.variablesReference > 0);
  const items = await variables(array.variablesReference);
  assert.deepStrictEqual(
    items.map((v) => [v.name, v.value, v.type]),
    [
      ['[0]', '1', 'property'],
      ['[1]', 'Map (size=2)', 'property'],
    ],
  );
  assert.equal(items[0].variablesReference, 0);
  const map = items[1].variablesReference;
  assert.ok(map > array.variablesReference);
  assert.deepStrictEqual(asked(folder), ['a@0']);

  const entries = await variables(map);
  assert.deepStrictEqual(
    entries.map((v) => [v.name, v.value]),
    [
      ['["k"]', '2'],
      ['["j"]', 'List (size=1)'],
    ],
  );
  assert.deepStrictEqual(asked(folder), ['a@0', 'a[1]@0']);
  // Expanded again: the same entries, nothing asked; the list child has a
  // new reference and lists its item.
  const again = await variables(map);
  assert.deepStrictEqual(again.map((v) => v.name), ['["k"]', '["j"]']);
  assert.notEqual(again[1].variablesReference, entries[1].variablesReference);
  assert.deepStrictEqual(
    (await variables(again[1].variablesReference)).map((v) => [v.name, v.value]),
    [['[0]', '3']],
  );
  assert.deepStrictEqual(asked(folder), ['a@0', 'a[1]@0']);
});

test('a ByteArray: five records, and its data lists the bytes as numbers from 0 to 255', async () => {
  const { frames } = await stopAtLine4();
  const bytes = await evaluate('b', frames[0].id);
  assert.equal(bytes.result, 'ByteArray (size=16)');
  const records = await variables(bytes.variablesReference);
  assert.deepStrictEqual(
    records.map((v) => [v.name, v.value, v.type]),
    [
      ['maxLen', '16', 'property'],
      ['writePos', '4', 'property'],
      ['readPos', '0', 'property'],
      ['isLittleEndian', 'true', 'property'],
      ['data', 'buffer (size=16)', 'data'],
    ],
  );
  assert.ok(records[4].variablesReference > bytes.variablesReference);
  const data = await variables(records[4].variablesReference);
  assert.deepStrictEqual(
    data.map((v) => [v.name, v.value, v.variablesReference]),
    [
      ['[0]', '0', 0],
      ['[1]', '127', 0],
      ['[2]', '128', 0],
      ['[3]', '255', 0],
    ],
  );
});

test('a stop during a variables fetch: the fetch answers nothing found and the next stop starts afresh', async () => {
  // The third query (after the stack and "a") is the fetch of a[1]: the
  // fake stops again before it answers.
  const { folder, frames } = await stopAtLine4({ fault: { kind: 'stop-before-reply', on: 3 } });
  const array = await evaluate('a', frames[0].id);
  const map = (await variables(array.variablesReference))[1].variablesReference;
  const stopped = session.dc.waitForEvent('stopped', DEADLINE_MS);
  assert.deepStrictEqual(await variables(map), [
    { name: 'unknow', value: 'unknow', type: 'unknow', variablesReference: 0 },
  ]);
  await stopped;
  // The references of the stop before are gone.
  assert.deepStrictEqual(await variables(array.variablesReference), []);
  assert.deepStrictEqual(await variables(map), []);
  // At the new stop the values are asked for again, and the Map fetched.
  const stack = await session.request('stackTrace', { threadId: 1 });
  const again = await evaluate('a', stack.body.stackFrames[0].id);
  assert.equal(again.result, 'Array (size=2)');
  assert.ok(again.variablesReference > map);
  const map2 = (await variables(again.variablesReference))[1].variablesReference;
  assert.deepStrictEqual((await variables(map2)).map((v) => v.name), ['["k"]', '["j"]']);
  assert.deepStrictEqual(asked(folder), ['a@0', 'a[1]@0', 'a@0', 'a[1]@0']);
});

test('every query reaches the interpreter whole: each payload is there with its header', async () => {
  const { folder, frames } = await stopAtLine4();
  const [inner, outer] = frames;
  // Frames in turn, so that each evaluation is asked anew; unknown names
  // are asked each time.
  for (let i = 0; i < 5; i++) {
    assert.equal((await evaluate('x', i % 2 ? outer.id : inner.id)).result, i % 2 ? '"outer"' : '"inner"');
    assert.equal((await evaluate(`none${i}`, inner.id)).result, 'unknow');
  }
  const items = await variables((await evaluate('a', inner.id)).variablesReference);
  assert.equal((await variables(items[1].variablesReference)).length, 2);
  await session.request('stackTrace', { threadId: 1 });
  const received = folder.fakeLog().filter((e) => e.event === 'recv');
  assert.ok(received.filter((e) => e.type === 'EVALUATE').length >= 12, JSON.stringify(received));
  assert.deepStrictEqual(received.filter((e) => e.split), []);
});

test('a linked list of 300 nodes, deeper than the decode bound, is walked by "next" to its real end', async () => {
  const { folder, frames } = await stopAtLine4();
  const head = await evaluate('list', frames[0].id);
  assert.equal(head.result, 'Node');
  let reference = head.variablesReference;
  for (let node = 1; node <= 300; node++) {
    const members = await variables(reference);
    assert.deepStrictEqual(
      members.map((v) => [v.name, v.value]),
      [
        ['value', String(node)],
        ['next', node < 300 ? 'Node' : 'null'],
      ],
      `node ${node}`,
    );
    reference = members[1].variablesReference;
    assert.ok(node < 300 ? reference > 0 : reference === 0, `the reference of node ${node}'s next`);
  }
  // The node at the bound (257: the head is at depth 0) was fetched by its
  // access path when it was expanded; the rest of the list came with it.
  assert.deepStrictEqual(asked(folder), ['list@0', `list${'.next'.repeat(256)}@0`]);
});
