// Both programs read their input through one reader that never goes deaf:
// bytes that are no message are skipped up to the next header (and said on
// standard error), a message whose JSON is cut short is never acted on, and
// the client's next request is answered.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { HoverRequest } from 'vscode-languageserver-protocol/node';
import { Server, cleanUp, collectOutput, frame, session, tempFolder, uriOf, waitForOutput, write } from './lsp-session.mjs';
import { ClientSession, RawAdapter, closeAndDispose, until } from './dap-session.mjs';

let adapter;
afterEach(async () => {
  await cleanUp();
  await closeAndDispose(adapter);
  adapter = undefined;
});

const NOTE = '{"jsonrpc":"2.0","method":"initialized","params":{}}';
// The faults a client or a pipe can put before a message: a stray byte, a
// length one byte short (a client counting UTF-16 units for an "é"), one
// byte long, a length no 64-bit value holds.
const FAULTS = [
  { name: 'a stray byte', bytes: 'x', said: 'skipped 1 byte before a message header: "x"' },
  { name: 'a length one byte short', bytes: `Content-Length: ${NOTE.length - 1}\r\n\r\n${NOTE}`, said: 'skipped 1 byte before a message header: "}"' },
  { name: 'a length one byte long', bytes: `Content-Length: ${NOTE.length + 1}\r\n\r\n${NOTE}`, said: '' },
  // Digits that no 64-bit value holds: a malformed header, never a wait for that many bytes.
  { name: 'a length no 64-bit value holds', bytes: `Content-Length: 99999999999999999999\r\n\r\n${NOTE}`,
    said: `skipped ${40 + NOTE.length} bytes before a message header: "Content-Length: 99999999999999999999\\r\\n\\r\\n"...` },
];

test('ovls: after a misframed message the client\'s next request is answered', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(write(root, 'a.ov', 'var a = 1;\n'));
  for (const fault of FAULTS) {
    s.server.proc.stdin.write(fault.bytes);
    const hover = await s.request(HoverRequest.type, { textDocument: { uri }, position: { line: 0, character: 4 } });
    assert.equal(hover, null, fault.name);
    // Standard error is a pipe of its own: what is said there may come after the answer.
    if (fault.said) await until(() => s.server.stderr.includes(`ovls: ${fault.said}\n`), `${fault.name}: said`);
  }
});

test('ovls: a didOpen cut inside its text does not open the document', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'cut.ov'));
  const cut = JSON.stringify({ jsonrpc: '2.0', method: 'textDocument/didOpen',
    params: { textDocument: { uri, languageId: 'orvane', version: 1, text: 'function f() {\n  var broken = ;\n}\n' } } });
  s.server.proc.stdin.write(frame(cut.slice(0, cut.indexOf('broken'))));
  await s.settle(root);
  assert.deepStrictEqual(s.urisPublished(), []);
  await until(() => s.server.stderr.includes('ovls: a message whose JSON is cut short was dropped: "textDocument/didOpen"\n'),
    'the cut didOpen said');
});

test('ovls on the wire: a request cut short gets "Parse error"; a method name is compared whole', async () => {
  const server = new Server();
  try {
    const output = collectOutput(server);
    server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":41,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///a'));
    server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":42,"method":"initialize\\u0000x","params":{}}'));
    const text = await waitForOutput(output, (t) => t.includes('"id":42'), 'two answers');
    assert.equal(text,
      frame('{"jsonrpc":"2.0","id":41,"error":{"message":"Parse error","code":-32700}}') +
      frame('{"jsonrpc":"2.0","id":42,"error":{"message":"Method not found","code":-32601}}'));
  } finally {
    await server.dispose();
  }
});

test('ovls: a cut request whose length takes in the next header is answered under no id', async () => {
  const root = tempFolder();
  const s = session();
  const output = collectOutput(s.server);
  await s.initialize();
  const uri = uriOf(write(root, 'a.ov', 'var a = 1;\n'));
  const hover = () => s.request(HoverRequest.type, { textDocument: { uri }, position: { line: 0, character: 4 } });
  await hover();
  // The id the client gives its next request: one past the last it was
  // answered under (the server asks nothing of its own).
  const next = Math.max(...[...output().matchAll(/"id":(\d+)/g)].map((m) => Number(m[1]))) + 1;
  const stdin = s.server.proc.stdin;
  // A request cut right after its id, whose length takes in the first four
  // bytes of the header after it: the client's next request. Its id may
  // have gone on (1234), so it is no id to answer under; the client's
  // request of that id gets its own answer.
  const cut = `{"jsonrpc":"2.0","method":"shutdown","id":${next}`;
  stdin.write(`Content-Length: ${Buffer.byteLength(cut) + 4}\r\n\r\n${cut}`);
  assert.equal(await hover(), null);
  await waitForOutput(output, (t) => t.includes(`"id":${next},"result":null`), 'the answer to the hover');
  assert.ok(output().includes(frame('{"jsonrpc":"2.0","id":null,"error":{"message":"Parse error","code":-32700}}')),
    output());
  assert.equal(s.server.stderr, '');
});

test('ovdebug: after a misframed message DebugClient\'s next request is answered', async () => {
  adapter = await new ClientSession({ cnf: { orvanepath: '/opt/ov/' } }).start();
  for (const fault of FAULTS) {
    adapter.proc.stdin.write(fault.bytes);
    const answer = await adapter.request('threads');
    assert.equal(answer.success, true, fault.name);
  }
});

test('ovdebug: a request cut short gets an error response, never acted on; a cut event is said', async () => {
  adapter = new RawAdapter();
  adapter.sendJson('{"seq":1,"type":"request","command":"initialize","arguments":{"adapterID":"orv');
  adapter.sendJson('{"seq":2,"type":"event","event":"x","body":{');
  adapter.sendJson('{"seq":3,"type":"request","command":"threads"}');
  await adapter.waitFor((m) => m.request_seq === 3, 'the answer to threads');
  assert.deepStrictEqual(adapter.messages.map((m) => [m.request_seq, m.command, m.success, m.message]), [
    [1, 'initialize', false, "the request's JSON is cut short: not acted on"],
    [3, 'threads', true, undefined],
  ]);
  // Standard error is a pipe of its own: what is said there may come after the answer.
  await until(() => adapter.stderr.endsWith('\n'), 'the cut event said');
  assert.equal(adapter.stderr, 'ovdebug: a message whose JSON is cut short was dropped\n');
});
