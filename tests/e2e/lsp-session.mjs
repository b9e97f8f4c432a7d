// Starting ovls for a test and talking to it, as an editor does, through the
// vscode-languageserver-protocol client. Every wait has a deadline, so that
// a hang fails the test instead of blocking the run.
//
// `Server` is the bare process with its connection; `Session` is what most
// tests want: an initialized-on-request server that keeps every
// publishDiagnostics, opens and changes documents and asks requests. Sessions
// made with `session()` and folders made with `tempFolder()` are ended and
// removed by `cleanUp()`, which a test file registers with afterEach.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs, { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import os, { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import {
  CompletionRequest,
  CompletionTriggerKind,
  createProtocolConnection,
  DidChangeTextDocumentNotification,
  DidOpenTextDocumentNotification,
  HoverRequest,
  InitializeRequest,
  PublishDiagnosticsNotification,
  StreamMessageReader,
  StreamMessageWriter,
} from 'vscode-languageserver-protocol/node';

export const DEADLINE_MS = 10000;

export function ovlsPath() {
  const p = process.env.OVLS;
  if (!p) throw new Error('OVLS must name the ovls executable to test');
  return p;
}

// Rejects when `promise` has not settled within `ms`.
export function within(promise, ms, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no result within ${ms} ms`)), ms);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

// A running ovls, copied into a folder of its own (it writes beside itself);
// it runs in that folder unless `cwd` names another.
export class Server {
  constructor(args = [], { cwd } = {}) {
    this.dir = mkdtempSync(path.join(tmpdir(), 'ovls-e2e-'));
    this.exe = path.join(this.dir, 'ovls');
    copyFileSync(ovlsPath(), this.exe);
    this.proc = spawn(this.exe, args, { cwd: cwd ?? this.dir, stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    // Writes into a pipe the server has closed must not crash the test.
    this.proc.stdin.on('error', () => {});
    this.exit = new Promise((resolve) => {
      this.proc.on('exit', (code, signal) => resolve({ code, signal }));
    });
  }

  // A protocol connection over the server's standard streams.
  connect() {
    this.connection = createProtocolConnection(
      new StreamMessageReader(this.proc.stdout),
      new StreamMessageWriter(this.proc.stdin),
    );
    this.connection.listen();
    return this.connection;
  }

  request(type, params, what = type.method ?? String(type)) {
    return within(this.connection.sendRequest(type, params), DEADLINE_MS, what);
  }

  exited(ms = DEADLINE_MS) {
    return within(this.exit, ms, 'process end');
  }

  // Ends the process whatever state it is in and removes its folder.
  async dispose() {
    this.connection?.dispose();
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      this.proc.kill('SIGKILL');
      await this.exit;
    }
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// One framed message as the wire carries it.
export function frame(body) {
  return `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
}

// Splits what a server or the adapter wrote (a text or a Buffer) into its
// messages; `rest` is the incomplete tail (a Buffer). Throws on a frame that
// is not "Content-Length: N\r\n\r\n" and JSON in valid UTF-8: neither
// program writes anything else.
const utf8 = new TextDecoder('utf-8', { fatal: true });
export function parseFrames(data) {
  const messages = [];
  let rest = Buffer.isBuffer(data) ? data : Buffer.from(data, 'utf8');
  for (;;) {
    const end = rest.indexOf('\r\n\r\n');
    if (end < 0) break;
    const header = rest.subarray(0, end).toString('utf8');
    const m = /^Content-Length: (\d+)$/.exec(header);
    if (!m) throw new Error(`not a message header: ${JSON.stringify(header)}`);
    const length = Number(m[1]);
    if (rest.length < end + 4 + length) break;
    messages.push(JSON.parse(utf8.decode(rest.subarray(end + 4, end + 4 + length))));
    rest = rest.subarray(end + 4 + length);
  }
  return { messages, rest };
}

// Collects everything the server writes to its standard output.
export function collectOutput(server) {
  const chunks = [];
  server.proc.stdout.on('data', (d) => chunks.push(d));
  return () => Buffer.concat(chunks).toString('utf8');
}

// Waits until the collected output satisfies `done`.
export async function waitForOutput(read, done, what) {
  const start = Date.now();
  while (!done(read())) {
    if (Date.now() - start > DEADLINE_MS) throw new Error(`${what}: not seen within ${DEADLINE_MS} ms; got ${JSON.stringify(read())}`);
    await new Promise((r) => setTimeout(r, 10));
  }
  return read();
}

// Folders made for the running test; cleanUp removes them.
const made = [];
export function tempFolder() {
  const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'ovls-e2e-')));
  made.push(dir);
  return dir;
}

// Writes `text` into the file `rel` under `root`, making its folders.
export function write(root, rel, text) {
  const file = path.join(root, rel);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
  return file;
}

export const uriOf = (file) => pathToFileURL(file).href;

// An ovls session that keeps every publishDiagnostics in order of arrival.
export class Session {
  constructor(args = [], options = {}) {
    this.server = new Server(args, options);
    this.conn = this.server.connect();
    this.published = [];
    this.waiters = [];
    this.conn.onNotification(PublishDiagnosticsNotification.type, (params) => {
      this.published.push(params);
      this.waiters = this.waiters.filter((w) => !w(params));
    });
  }

  // A request of any method, with the deadline.
  request(type, params) {
    return this.server.request(type, params);
  }

  initialize(params = {}) {
    return this.server.request(InitializeRequest.type, { processId: null, rootUri: null, capabilities: {}, ...params });
  }

  // The next publishDiagnostics for `uri`.
  diagnosticsFor(uri) {
    const next = new Promise((resolve) => {
      this.waiters.push((params) => {
        if (params.uri !== uri) return false;
        resolve(params);
        return true;
      });
    });
    return within(next, DEADLINE_MS, `diagnostics of ${uri}`);
  }

  open(uri, text, version = 1) {
    const got = this.diagnosticsFor(uri);
    this.conn.sendNotification(DidOpenTextDocumentNotification.type,
      { textDocument: { uri, languageId: 'orvane', version, text } });
    return got;
  }

  change(uri, text, version = 2) {
    this.conn.sendNotification(DidChangeTextDocumentNotification.type,
      { textDocument: { uri, version }, contentChanges: [{ text }] });
  }

  // Returns once everything sent before has been handled: the server works
  // in order, and a document opened now is published after all of it.
  async settle(root) {
    await this.open(uriOf(path.join(root, `marker-${this.published.length}.ov`)), '');
  }

  urisPublished() {
    return this.published.map((p) => p.uri).filter((u) => !u.includes('/marker-'));
  }

  // Ends the session through the end of its input: the server exits with 0.
  async close() {
    this.conn.dispose();
    this.server.proc.stdin.end();
    const { code } = await this.server.exited();
    assert.equal(code, 0, `ovls exited with ${code}: ${this.server.stderr}`);
  }
}

let sessions = [];
// A new Session, ended by cleanUp.
export function session(...args) {
  const s = new Session(...args);
  sessions.push(s);
  return s;
}

// Ends every session and removes every folder made since the last call.
export async function cleanUp() {
  for (const s of sessions) await s.server.dispose();
  sessions = [];
  for (const dir of made.splice(0)) fs.rmSync(dir, { recursive: true, force: true });
}

// An LSP range.
export const range = (l1, c1, l2, c2) => ({ start: { line: l1, character: c1 }, end: { line: l2, character: c2 } });

// The text with its one "^" taken out, and the cursor's LSP position (the
// character in UTF-16 units, as JavaScript strings count).
export function cursorOf(marked) {
  const at = marked.indexOf('^');
  const before = marked.slice(0, at).split('\n');
  return {
    text: marked.slice(0, at) + marked.slice(at + 1),
    position: { line: before.length - 1, character: before[before.length - 1].length },
  };
}

// The capabilities of a client that expands snippets in completion items,
// as VS Code does.
export const SNIPPET_CLIENT = { textDocument: { completion: { completionItem: { snippetSupport: true } } } };

// A session on a folder of its own with one document, "a.ov", opened from a
// text marked with "^": the session, the document and the cursor's position.
// The client has the given capabilities: by default it expands snippets.
export async function opened(marked, capabilities = SNIPPET_CLIENT) {
  const root = tempFolder();
  const s = session();
  await s.initialize({ rootUri: uriOf(root), capabilities });
  const uri = uriOf(path.join(root, 'a.ov'));
  const { text, position } = cursorOf(marked);
  await s.open(uri, text);
  return { s, textDocument: { uri }, position };
}

// The hover at the "^" of a text opened as the one document of a session.
export async function hoverAt(marked) {
  const { s, textDocument, position } = await opened(marked);
  const result = await s.request(HoverRequest.type, { textDocument, position });
  await s.close();
  return result;
}

// The completion at the "^" of a text opened as the one document of a session.
export async function completeAt(marked, context, capabilities) {
  const { s, textDocument, position } = await opened(marked, capabilities);
  const result = await s.request(CompletionRequest.type, { textDocument, position, context });
  await s.close();
  return result;
}

// Completion contexts: typed after a trigger character, or asked for.
export const triggeredBy = (triggerCharacter) =>
  ({ triggerKind: CompletionTriggerKind.TriggerCharacter, triggerCharacter });
export const invoked = { triggerKind: CompletionTriggerKind.Invoked };

// A fenced block of a hover card, with the language after the opening fence.
export const fence = (text, lang = '') => '```' + lang + '\n' + text + '\n```';

// What a completion that finds nothing answers.
export const NOTHING = { isIncomplete: true, items: [] };

// The completion item of a function or method at index `i` of the answer.
export const functionItem = (i, label, insertText, detail, documentation) => ({
  label, insertText, detail, documentation, kind: 3, deprecated: false,
  insertTextFormat: 2, sortText: String(i).padStart(2, '0'),
});

// The "new" item of a constructor form at index `i`, with the import lines
// it adds (each an edit at the start of `importLine`).
export const newItem = (i, label, insertText, detail, documentation, importLine, imports = []) => ({
  label, insertText, detail, documentation, kind: 7, deprecated: true,
  insertTextFormat: 2, sortText: String(i).padStart(2, '0'),
  ...(imports.length ? {
    additionalTextEdits: imports.map((name) => ({
      range: range(importLine, 0, importLine, 0), newText: `import ${name}\n`,
    })),
  } : {}),
});
