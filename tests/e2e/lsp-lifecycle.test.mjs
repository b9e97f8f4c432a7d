// The life of an ovls session through a real LSP client: initialize, an
// unknown request, shutdown and exit, and the end of standard input.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  ErrorCodes,
  ExitNotification,
  InitializeRequest,
  ResponseError,
  ShutdownRequest,
} from 'vscode-languageserver-protocol/node';
import { Server, collectOutput, frame, waitForOutput } from './lsp-session.mjs';
import { until } from './dap-session.mjs';

const CAPABILITIES = {
  textDocumentSync: 1,
  hoverProvider: true,
  completionProvider: { resolveProvider: true, triggerCharacters: ['.', ':'] },
  definitionProvider: true,
  documentFormattingProvider: true,
  workspace: { workspaceFolders: { supported: true, changeNotifications: true } },
};

const INITIALIZE_PARAMS = { processId: process.pid, rootUri: null, capabilities: {} };

let server;
afterEach(async () => {
  await server?.dispose();
  server = undefined;
});

test('initialize answers exactly the capabilities', async () => {
  server = new Server();
  server.connect();
  const result = await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  assert.deepStrictEqual(result, { capabilities: CAPABILITIES });
});

test('an unknown request gets error -32601 and the server goes on', async () => {
  server = new Server();
  server.connect();
  await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  await assert.rejects(server.request('orvane/noSuchMethod', {}), (err) => {
    assert.ok(err instanceof ResponseError);
    assert.equal(err.code, ErrorCodes.MethodNotFound);
    assert.equal(err.message, 'Method not found');
    return true;
  });
  // Unknown notifications are dropped silently.
  await server.connection.sendNotification('orvane/noSuchNotification', {});
  const again = await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  assert.deepStrictEqual(again.capabilities, CAPABILITIES);
});

test('shutdown answers null; exit after it ends the process with status 0', async () => {
  server = new Server();
  server.connect();
  await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  assert.equal(await server.request(ShutdownRequest.type, undefined), null);
  await server.connection.sendNotification(ExitNotification.type);
  assert.deepStrictEqual(await server.exited(), { code: 0, signal: null });
});

test('exit without shutdown ends the process with status 1', async () => {
  server = new Server();
  server.connect();
  await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  await server.connection.sendNotification(ExitNotification.type);
  assert.deepStrictEqual(await server.exited(), { code: 1, signal: null });
});

test('closing standard input ends the process with status 0 within two seconds', async () => {
  server = new Server();
  server.connect();
  await server.request(InitializeRequest.type, INITIALIZE_PARAMS);
  server.proc.stdin.end();
  assert.deepStrictEqual(await server.exited(2000), { code: 0, signal: null });
});

test('closing standard input in the middle of a message ends the process too', async () => {
  server = new Server();
  server.proc.stdin.end('Content-Length: 100\r\n\r\n{"jsonrpc":"2.0",');
  assert.deepStrictEqual(await server.exited(2000), { code: 0, signal: null });
  // Standard error is a pipe of its own: its last bytes may be read after the exit.
  await until(() => server.stderr.endsWith('\n'), 'the skipped bytes said');
  assert.equal(
    server.stderr,
    'ovls: skipped 40 bytes at the end of the input: "Content-Length: 100\\r\\n\\r\\n{\\"jsonrpc\\":\\"2.0\\","\n',
  );
});

test('on the wire: the header has a blank after the colon and a string id is echoed', async () => {
  server = new Server();
  const output = collectOutput(server);
  // Junk first: a line that is no header, a body that is no JSON, a request
  // for a method that does not exist, then the real request.
  server.proc.stdin.write('this is not a header\r\n');
  server.proc.stdin.write(frame('not json at all'));
  server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":"a-1","method":"no/such"}'));
  server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":"b-2","method":"initialize","params":{}}'));
  const text = await waitForOutput(output, (t) => t.includes('"b-2"'), 'initialize answer');
  const error = '{"jsonrpc":"2.0","id":"a-1","error":{"message":"Method not found","code":-32601}}';
  const answer =
    '{"result":{"capabilities":{"workspace":{"workspaceFolders":{"supported":true,"changeNotifications":true}},' +
    '"textDocumentSync":1,"hoverProvider":true,"documentFormattingProvider":true,"definitionProvider":true,' +
    '"completionProvider":{"triggerCharacters":[".",":"],"resolveProvider":true}}},"jsonrpc":"2.0","id":"b-2"}';
  assert.equal(text, frame(error) + frame(answer));
  server.proc.stdin.end();
  assert.deepStrictEqual(await server.exited(2000), { code: 0, signal: null });
});
