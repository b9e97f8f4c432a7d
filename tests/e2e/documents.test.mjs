// Documents, imports and diagnostics of ovls, driven through the LSP client
// library an editor uses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import lsp from 'vscode-languageserver-protocol/node';

const OVLS = process.env.OVLS;
const WAIT_MS = 5000;

function withTimeout(promise, ms, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms waiting for ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

const made = [];
process.on('exit', () => {
  for (const dir of made) fs.rmSync(dir, { recursive: true, force: true });
});

function tempFolder() {
  const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'ovls-e2e-')));
  made.push(dir);
  return dir;
}

function write(root, rel, text) {
  const file = path.join(root, rel);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
  return file;
}

const uriOf = (file) => pathToFileURL(file).href;

// One ovls process with a client connection; every notification it sends is
// kept in order.
class Session {
  constructor(args = [], options = {}) {
    this.proc = spawn(options.exe ?? OVLS, args, { stdio: ['pipe', 'pipe', 'pipe'], cwd: options.cwd });
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    this.exited = new Promise((resolve) => this.proc.on('exit', (code) => resolve(code)));
    this.conn = lsp.createProtocolConnection(
      new lsp.StreamMessageReader(this.proc.stdout), new lsp.StreamMessageWriter(this.proc.stdin));
    this.published = [];
    this.waiters = [];
    this.conn.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
      this.published.push(params);
      this.waiters = this.waiters.filter((w) => !w(params));
    });
    this.conn.listen();
  }

  async initialize(params = {}) {
    return withTimeout(this.conn.sendRequest(lsp.InitializeRequest.type,
      { processId: null, rootUri: null, capabilities: {}, ...params }), WAIT_MS, 'initialize');
  }

  // The next publishDiagnostics for `uri`.
  diagnosticsFor(uri) {
    const p = new Promise((resolve) => {
      this.waiters.push((params) => {
        if (params.uri !== uri) return false;
        resolve(params);
        return true;
      });
    });
    return withTimeout(p, WAIT_MS, `diagnostics of ${uri}`);
  }

  open(uri, text, version = 1) {
    const got = this.diagnosticsFor(uri);
    this.conn.sendNotification(lsp.DidOpenTextDocumentNotification.type,
      { textDocument: { uri, languageId: 'orvane', version, text } });
    return got;
  }

  change(uri, text, version = 2) {
    this.conn.sendNotification(lsp.DidChangeTextDocumentNotification.type,
      { textDocument: { uri, version }, contentChanges: [{ text }] });
  }

  // Everything sent before this point has been handled: the server answers
  // in order, and a clean document opened now is published last.
  async settle(root) {
    const marker = uriOf(path.join(root, `marker-${this.published.length}-${Math.random()}.ov`));
    await this.open(marker, '');
  }

  urisPublished() {
    return this.published.map((p) => p.uri);
  }

  async close() {
    this.conn.dispose();
    this.proc.stdin.end();
    const code = await withTimeout(this.exited, WAIT_MS, 'the server to exit');
    assert.equal(code, 0, `ovls exited with ${code}: ${this.stderr}`);
  }
}

const range = (l1, c1, l2, c2) => ({ start: { line: l1, character: c1 }, end: { line: l2, character: c2 } });

test('a clean document gets one notification with an empty array', { timeout: 20000 }, async () => {
  const root = tempFolder();
  const s = new Session();
  await s.initialize({ rootUri: uriOf(root) });
  const uri = uriOf(path.join(root, 'clean.ov'));
  const got = await s.open(uri, 'var a = 1;\nfunction f() {}\n');
  assert.deepEqual(got, { uri, diagnostics: [] });
  await s.settle(root);
  assert.equal(s.urisPublished().filter((u) => u === uri).length, 1);
  await s.close();
});

test('errors arrive with their messages and UTF-16 ranges, and change with the text', { timeout: 20000 }, async () => {
  const root = tempFolder();
  const s = new Session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'broken.ov'));
  // "été" is three characters of five bytes; the emoji is one character of
  // two UTF-16 units.
  let got = await s.open(uri, 'var a;\nété = 1;\r\n😀x = 2;\rimport ;\n');
  assert.deepEqual(got.diagnostics, [
    { range: range(1, 0, 1, 3), message: "missing ';'" },
    { range: range(2, 0, 2, 3), message: "missing ';'" },
    { range: range(3, 7, 3, 8), message: '; not is a modulename.' },
  ]);
  const next = s.diagnosticsFor(uri);
  s.change(uri, 'var a;\n');
  got = await next;
  assert.deepEqual(got.diagnostics, []);
  const again = s.diagnosticsFor(uri);
  s.change(uri, '\n\n  y = 3;');
  got = await again;
  assert.deepEqual(got.diagnostics, [{ range: range(2, 0, 2, 3), message: "missing ';'" }]);
  await s.close();
});

test('imports resolve from the folder, the root and the home folder; imported files stay silent',
  { timeout: 20000 }, async () => {
    const root = tempFolder();
    const home = tempFolder();
    write(root, 'src/near.ov', 'x = 1;\n');         // errors of imported files are not published
    write(root, 'shared.ov', 'import src/near;\n'); // the root holds this one
    write(home, 'lib/text.ov', 'var t;\n');
    write(root, 'unrelated.ov', 'var u;\n');
    const s = new Session([home]);
    await s.initialize({ rootUri: uriOf(root) });
    const main = uriOf(path.join(root, 'src/main.ov'));
    const got = await s.open(main, 'import near;\nimport shared\nimport lib/text;\nimport OVSocket.code;\nimport missing;\n');
    assert.deepEqual(got.diagnostics, []);
    await s.settle(root);
    assert.deepEqual(s.urisPublished().filter((u) => !u.includes('marker-')), [main]);

    // A change to a file known only as an import opens it; one the server
    // never saw is ignored.
    for (const file of [path.join(root, 'src/near.ov'), path.join(root, 'shared.ov'), path.join(home, 'lib/text.ov')]) {
      const uri = uriOf(file);
      const published = s.diagnosticsFor(uri);
      s.change(uri, 'q = 1;\n');
      const d = await published;
      assert.equal(d.diagnostics.length, 1, file);
    }
    s.change(uriOf(path.join(root, 'unrelated.ov')), 'q = 1;\n');
    await s.settle(root);
    assert.ok(!s.urisPublished().some((u) => u.endsWith('unrelated.ov')));
    await s.close();
  });

test('an import cycle ends, in a folder whose name needs encoding', { timeout: 20000 }, async () => {
  const root = tempFolder();
  const dir = path.join(root, 'my c++ dir');
  write(dir, 'b.ov', 'import a;\nimport b;\n');
  const a = uriOf(write(dir, 'a.ov', 'import b;\n'));
  assert.ok(a.includes('my%20c++%20dir'));
  const s = new Session();
  await s.initialize();
  const got = await s.open(a, 'import b;\n');
  assert.deepEqual(got, { uri: a, diagnostics: [] });
  // b was found beside a (a "+" in the URI is no blank) and loaded once
  const b = uriOf(path.join(dir, 'b.ov'));
  const published = s.diagnosticsFor(b);
  s.change(b, 'import a;\nz = 0;\n');
  assert.deepEqual((await published).diagnostics, [{ range: range(1, 0, 1, 1), message: "missing ';'" }]);
  await s.close();
});

test('unsaved documents are kept apart under their own URIs', { timeout: 20000 }, async () => {
  const s = new Session();
  await s.initialize();
  const one = await s.open('untitled:Untitled-1', 'x = 1;\n');
  const two = await s.open('untitled:Untitled-2', 'var ok;\n');
  assert.equal(one.diagnostics.length, 1);
  assert.deepEqual(two.diagnostics, []);
  const again = s.diagnosticsFor('untitled:Untitled-1');
  s.change('untitled:Untitled-1', 'var fine;\n');
  assert.deepEqual((await again).diagnostics, []);
  await s.close();
});

test('"orvane.cnf" is written beside the executable with the absolute home folder', { timeout: 20000 }, async () => {
  const bin = tempFolder();
  const work = tempFolder();
  const exe = path.join(bin, 'ovls');
  fs.copyFileSync(OVLS, exe);
  fs.chmodSync(exe, 0o755);
  fs.mkdirSync(path.join(work, 'home'));
  const s = new Session(['home'], { exe, cwd: work });
  await s.initialize();
  await s.close();
  assert.equal(fs.readFileSync(path.join(bin, 'orvane.cnf'), 'latin1'), `{"orvanepath":"${work}/home/"}`);
  assert.ok(!fs.existsSync(path.join(work, 'orvane.cnf')));

  const t = new Session([], { exe, cwd: work });  // no argument: the file is left alone
  fs.rmSync(path.join(bin, 'orvane.cnf'));
  await t.initialize();
  await t.close();
  assert.ok(!fs.existsSync(path.join(bin, 'orvane.cnf')));
});
