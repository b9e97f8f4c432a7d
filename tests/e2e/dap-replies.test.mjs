// The interpreter's replies as an editor meets them when the interpreter
// misbehaves (here the fake, with its faults): a reply withheld, late,
// doubled or of the wrong kind, replies nobody asked for, floods of frames,
// late replies in a row, a reply beyond the frame bound or cut half-way (the
// link left open or closed). A fault costs at most the requests until the
// link is back in step, and says so, and no request shows another's answer;
// every later request, at this stop and the next ones, gets its own answer
// without waiting for a deadline.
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

// What the adapter says once the link is back in step after a fault.
const BACK_IN_STEP = 'ovdebug: the link to the interpreter is back in step\n';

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
    // and drops it, well before the deadline.) The first brings the link
    // back in step.
    await inspectStop(LINES[0]);
    await laterStops();
    assert.deepStrictEqual(said().slice(1), [BACK_IN_STEP]);
  });
}

// What is said of replies that came when no query awaited one, before the
// query that brings the link back in step.
const DROPPED =
  /^ovdebug: dropped \d+ repl(y|ies) from the interpreter that no query awaited; the link is brought back in step before (evaluate "\w+"|the stack query)\n$/;

// Replies nobody asked for that come right behind a reply: every request of
// every stop is answered as it should be, and what was dropped is said once,
// then that the link is back in step.
const STRAY = [
  { name: 'a doubled evaluate reply', fault: { kind: 'double-reply', on: 2 } },
  { name: 'a doubled stack reply', fault: { kind: 'double-reply', on: 1 } },
  { name: '1,000 unsolicited replies after the stack', fault: { kind: 'unsolicited-replies', on: 1, count: 1000 } },
  { name: '1,000 unsolicited replies after an evaluate', fault: { kind: 'unsolicited-replies', on: 2, count: 1000 } },
];

for (const c of STRAY) {
  test(`${c.name}: every request of every stop gets its own answer, and what was dropped is said`, async () => {
    await start({ fault: c.fault });
    await inspectStop(LINES[0]);
    await laterStops();
    assert.equal(said().length, 2, said().join(''));
    assert.match(said()[0], DROPPED);
    assert.equal(said()[1], BACK_IN_STEP);
  });
}

test('1,000 empty frames of an unknown type before the stack: every request of every stop gets its own answer', async () => {
  await start({ fault: { kind: 'unknown-frames', on: 1, count: 1000 } });
  await inspectStop(LINES[0]);
  await laterStops();
  assert.deepStrictEqual(said(), []);
});

test('a late duplicate of an evaluate reply costs the one request it comes into; it is said, and every later request gets its own answer', async () => {
  // The reply to "total" (query 2) comes again, ahead of the reply to
  // "basket", which takes it: the wire has no query ids.
  await start({ fault: { kind: 'late-duplicate', on: 2 } });
  const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
  assert.equal((await timed('evaluate', { expression: 'total', frameId })).body.result, '20');
  const basket = await timed('evaluate', { expression: 'basket', frameId });
  assert.deepStrictEqual(basket.body, { result: '20', variablesReference: 0 });
  // The reply of "basket", which came when no query awaited one, has the
  // next query bring the link in step first.
  await laterStops();
  assert.deepStrictEqual(said(), [
    'ovdebug: dropped 1 reply from the interpreter that no query awaited; the link is brought back in step before the stack query\n',
    BACK_IN_STEP,
  ]);
});

test('a stream of 20,000 stray values after a reply costs at most one answer; it is said, and every later request gets its own answer', async () => {
  await start({ fault: { kind: 'stray-values', on: 2, count: 20000 } });
  const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
  assert.equal((await timed('evaluate', { expression: 'total', frameId })).body.result, '20');
  // The first doubtful answer: the stream may come after the query for
  // "basket" went out.
  const basket = await timed('evaluate', { expression: 'basket', frameId });
  assert.ok(['Map (size=2)', '7'].includes(basket.body.result), basket.body.result);
  await laterStops();
  assert.equal(said().length, 2, said().join(''));
  assert.match(said()[0], DROPPED);
  assert.equal(said()[1], BACK_IN_STEP);
});

test('late replies in a row: every evaluate shows its own value or nothing, and the link comes back in step', async () => {
  // Each reply comes 250 ms after the one before, and the value of "a"
  // (query 2) 6 s later still: "a" misses its deadline, and so, unless the
  // machine's load delays it past the value of "a", does the probe that "b"
  // sends first to bring the link in step; then the replies arrive, while
  // the stack trace waits for its own probe.
  await start({
    values: [{ a: 1, b: 2, c: 'cee' }],
    fault: { kind: 'paced-replies', on: 2, paceMs: 250, delayMs: 6000 },
  });
  const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
  const own = { a: '1', b: '2', c: '"cee"' };
  const shown = [];
  const evaluate = async (expression) => {
    const answer = await session.request('evaluate', { expression, frameId });
    shown.push(`${expression} -> ${answer.body.result}`);
  };
  await evaluate('a');
  await evaluate('b');
  const stack = await session.request('stackTrace', { threadId: 1 });
  await evaluate('b');
  await evaluate('c');
  await evaluate('a');
  // Never another expression's value.
  for (const line of shown) {
    const [expression, result] = line.split(' -> ');
    assert.ok([own[expression], 'unknow'].includes(result), shown.join(', '));
  }
  assert.equal(shown[0], 'a -> unknow');
  // Once the stack trace has its answer the link is in step: every
  // evaluate after it shows its own value.
  assert.deepStrictEqual(shown.slice(2), ['b -> 2', 'c -> "cee"', 'a -> 1']);
  assert.deepStrictEqual(
    stack.body.stackFrames.map((f) => [f.name, f.line]),
    [['shop', LINES[0]], ['main', 9]],
  );
  // The first "b" has nothing only when its probe missed, which is said.
  const probeMissed = shown[1] === 'b -> unknow';
  assert.deepStrictEqual(said(), [
    'ovdebug: no reply to evaluate "a" within 3000 ms\n',
    ...(probeMissed ? ['ovdebug: no reply to the stack query within 3000 ms\n'] : []),
    BACK_IN_STEP,
  ]);
});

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

// Evaluates `expression` at the first stop, whose reply the interpreter
// spoils: it is answered as nothing found, what was refused is said as
// `refused` (a wait for the reply that gives up first is said as well),
// then the interpreter's end (it exits when its link closes), and the
// session ends.
async function refusedThenEnded(expression, refused, deadlineMs = DEADLINE_MS) {
  const frameId = (await session.request('stackTrace', { threadId: 1 })).body.stackFrames[0].id;
  const terminated = session.dc.waitForEvent('terminated', deadlineMs);
  const answer = await session.request('evaluate', { expression, frameId });
  assert.deepStrictEqual(answer.body, { result: 'unknow', variablesReference: 0 });
  await terminated;
  const missed = new RegExp(`^ovdebug: no reply to evaluate "${expression}" within \\d+ ms\n$`);
  assert.deepStrictEqual(said().filter((line) => !missed.test(line)), [
    refused,
    'ovdebug: the interpreter ended with exit status 0\n',
  ]);
  // The refusal comes before the end of the session.
  const order = session.messages().map((m) => m.event ?? `response ${m.command}`);
  assert.ok(order.lastIndexOf('output') < order.indexOf('terminated'), order.join(', '));
}

test('a reply beyond the frame bound (a 100 MB string) is refused and said, then the session ends', async () => {
  // Building 100 MB can take the fake longer than the reply's deadline on a
  // loaded machine, and, beside the other tests, longer than the usual wait
  // for an event.
  await start({ stops: { 2: { values: [{ big: { string: '0123456789', repeat: 10000000 } }] } } });
  await refusedThenEnded(
    'big',
    'ovdebug: refused a value reply of 100000013 bytes from the interpreter (type 14): ' +
      'the bound of a frame is 67108864 bytes (64 MiB); the connection is closed\n',
    4 * DEADLINE_MS,
  );
});

test('a reply cut half-way with the link left open: at the frame deadline it is said, then the session ends', async () => {
  await start({ fault: { kind: 'cut-reply', on: 2 } });
  await refusedThenEnded(
    'total',
    'ovdebug: refused a value reply of 12 bytes from the interpreter (type 14): ' +
      'it was not whole within 5000 ms; the connection is closed\n',
  );
});

test('a reply whose interpreter closes the link half-way: how much of it came is said, then the session ends', async () => {
  await start({ fault: { kind: 'close-mid-frame', on: 2 } });
  await refusedThenEnded(
    'total',
    'ovdebug: refused a value reply of 12 bytes from the interpreter (type 14): ' +
      'the link closed after 6 of its 12 bytes; the connection is closed\n',
  );
});
