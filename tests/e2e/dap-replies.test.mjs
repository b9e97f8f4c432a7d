// The interpreter's replies as an editor meets them when the interpreter
// misbehaves (here the fake, with its faults): a reply withheld, late,
// doubled or of the wrong kind, replies nobody asked for, floods of frames,
// and a reply beyond the frame bound. A fault costs at most the one request
// it hits, and says so; every later request, at this stop and the next
// ones, gets its own answer without waiting for a deadline.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { ClientSession, closeAndDispose, DEADLINE_MS, FakeDebugFolder } from './dap-session.mjs';

const SCRIPT = 'var total = 0\nvar basket = {}\ntotal = 1\ntotal = 2\nprint(total)\n';
const LINES = [2, 3, 4];
// The adapter's wait for a reply: a request that waited for it takes at
// least this long.
const REPLY_DEADLINE_MS = 3000;

// At each stop (line L) "total" is L * 10 and "basket" a Map of two entries.
const STOPS = Object.fromEntries(
  LINES.map((line) => [
    line,
    {
      frames: [{ func: 'shop', line }, { func: 'main', line: 9 }],
      values: [{ total: line * 10, basket: { map: [[1, 'apple', line], [2, 'pear', line + 1]] } }],
    },
  ]),
);

let session;
afterEach(async () => {
  await closeAndDispose(session);
  session = undefined;
});

// A session with breakpoints on LINES, stopped at the first.
async function start(scenario) {
  const folder = new FakeDebugFolder({ script: SCRIPT, scenario: { thread: 1, stops: STOPS, ...scenario } });
  session = await new ClientSession({ folder }).start();
  const { dc } = session;
  await Promise.all([dc.waitForEvent('initialized'), dc.launch({ program: folder.program })]);
  await session.request('setBreakpoints', { source: { path: folder.program }, lines: LINES });
  await Promise.all([dc.waitForEvent('stopped'), session.request('configurationDone')]);
  return folder;
}

// A request and how long its answer took.
async function timed(command, args) {
  const begin = Date.now();
  const answer = await session.request(command, args);
  return { body: answer.body, ms: Date.now() - begin };
}

// What the adapter said on stderr in "output" events.
function said() {
  return session
    .messages()
    .filter((m) => m.event === 'output' && m.body.category === 'stderr')
    .map((m) => m.body.output);
}

// The requests of one stop at `line`, each checked. That none of them
// waited for a deadline the callers check in what the adapter said: a
// missed deadline is said, whatever the machine's load made of the times.
async function inspectStop(line) {
  const stack = await timed('stackTrace', { threadId: 1 });
  assert.deepStrictEqual(
    stack.body.stackFrames.map((f) => [f.name, f.line]),
    [['shop', line], ['main', 9]],
    `the stack at line ${line}`,
  );
  const frameId = stack.body.stackFrames[0].id;
  const total = await timed('evaluate', { expression: 'total', frameId });
  assert.equal(total.body.result, String(line * 10), `total at line ${line}`);
  const basket = await timed('evaluate', { expression: 'basket', frameId });
  assert.equal(basket.body.result, 'Map (size=2)', `basket at line ${line}`);
  const entries = await timed('variables', { variablesReference: basket.body.variablesReference });
  assert.deepStrictEqual(
    entries.body.variables.map((v) => `${v.name}=${v.value}`),
    [`["apple"]=${line}`, `["pear"]=${line + 1}`],
  );
}

// Every stop after the first, each inspected in full.
async function laterStops() {
  for (const line of LINES.slice(1)) {
    await Promise.all([session.dc.waitForEvent('stopped'), session.request('continue', { threadId: 1 })]);
    await inspectStop(line);
  }
}

// The queries of the first stop are the stack (1), "total" (2) and "basket"
// (3). A fault that costs its query answers it as nothing found, at the
// deadline, and says which query and the deadline.
const MISSED = [
  { name: 'a withheld stack', fault: { kind: 'withhold-reply', on: 1 }, missed: 'stack' },
  { name: 'a withheld evaluate', fault: { kind: 'withhold-reply', on: 2 }, missed: 'total' },
  { name: 'an evaluate answered 3.5 s late', fault: { kind: 'late-reply', on: 2, delayMs: 3500 }, missed: 'total' },
  { name: 'a stack answered 3.5 s late', fault: { kind: 'late-reply', on: 1, delayMs: 3500 }, missed: 'stack' },
  { name: 'a stack query answered with a value', fault: { kind: 'other-kind-reply', on: 1 }, missed: 'stack' },
  { name: 'an evaluate answered with a stack', fault: { kind: 'other-kind-reply', on: 2 }, missed: 'total' },
];

for (const c of MISSED) {
  test(`${c.name} costs that request only; every later one gets its own answer at once`, async () => {
    await start({ fault: c.fault });
    if (c.missed === 'stack') {
      const stack = await timed('stackTrace', { threadId: 1 });
      assert.deepStrictEqual(stack.body, { stackFrames: [], totalFrames: 0 });
      assert.ok(stack.ms >= REPLY_DEADLINE_MS - 100, `${stack.ms} ms`);
      assert.deepStrictEqual(said(), ['ovdebug: no reply to the stack query within 3000 ms\n']);
    } else {
      const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
      const total = await timed('evaluate', { expression: 'total', frameId });
      assert.deepStrictEqual(total.body, { result: 'unknow', variablesReference: 0 });
      assert.ok(total.ms >= REPLY_DEADLINE_MS - 100, `${total.ms} ms`);
      assert.deepStrictEqual(said(), ['ovdebug: no reply to evaluate "total" within 3000 ms\n']);
    }
    // The same stop asked again, then the next stops: each request its own
    // answer. (After a late reply the first of them waits for it to come
    // and drops it, well before the deadline.)
    await inspectStop(LINES[0]);
    await laterStops();
    assert.equal(said().length, 1);
  });
}

// Faults that cost nothing: every request of every stop is answered as it
// should be, and nothing is said.
const HARMLESS = [
  { name: 'a doubled evaluate reply', fault: { kind: 'double-reply', on: 2 } },
  { name: 'a doubled stack reply', fault: { kind: 'double-reply', on: 1 } },
  { name: '1,000 unsolicited replies after the stack', fault: { kind: 'unsolicited-replies', on: 1, count: 1000 } },
  { name: '1,000 unsolicited replies after an evaluate', fault: { kind: 'unsolicited-replies', on: 2, count: 1000 } },
  { name: '1,000 empty frames of an unknown type before the stack', fault: { kind: 'unknown-frames', on: 1, count: 1000 } },
];

for (const c of HARMLESS) {
  test(`${c.name}: every request of every stop gets its own answer`, async () => {
    await start({ fault: c.fault });
    await inspectStop(LINES[0]);
    await laterStops();
    assert.deepStrictEqual(said(), []);
  });
}

test('a stop announced 20,001 times: every announcement is read as it comes, and requests are still answered', async () => {
  await start({ fault: { kind: 'repeat-stop', on: 2, count: 20001 } });
  let stops = 0;
  session.dc.on('stopped', () => { stops += 1; });
  await session.request('continue', { threadId: 1 });
  const deadline = Date.now() + DEADLINE_MS;
  while (stops < 20001 && Date.now() < deadline) {
    // Requests between the polls are answered meanwhile.
    const threads = await timed('threads');
    assert.ok(threads.ms < REPLY_DEADLINE_MS, `${threads.ms} ms`);
  }
  assert.equal(stops, 20001);
  await inspectStop(LINES[1]);
});

test('a reply beyond the frame bound (a 100 MB string) is refused and said, then the session ends', async () => {
  await start({ stops: { 2: { values: [{ big: { string: '0123456789', repeat: 10000000 } }] } } });
  const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
  const terminated = session.dc.waitForEvent('terminated', DEADLINE_MS);
  const big = await session.request('evaluate', { expression: 'big', frameId });
  assert.deepStrictEqual(big.body, { result: 'unknow', variablesReference: 0 });
  await terminated;
  // Building 100 MB can take the fake longer than the reply's deadline on a
  // loaded machine: the evaluate is then also said to have missed it.
  const missed = /^ovdebug: no reply to evaluate "big" within \d+ ms\n$/;
  assert.deepStrictEqual(said().filter((line) => !missed.test(line)), [
    'ovdebug: refused a value reply of 100000013 bytes from the interpreter (type 14): ' +
      'the bound of a frame is 67108864 bytes (64 MiB); the connection is closed\n',
  ]);
  // The refusal comes before the end of the session.
  const order = session.messages().map((m) => m.event ?? `response ${m.command}`);
  assert.ok(order.indexOf('output') < order.indexOf('terminated'), order.join(', '));
});
