// Documents, imports and diagnostics of ovls, driven through the LSP client
// library an editor uses.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {
  CompletionRequest, DefinitionRequest, DiagnosticSeverity, DidChangeTextDocumentNotification,
  DidCloseTextDocumentNotification, DocumentFormattingRequest, HoverRequest,
} from 'vscode-languageserver-protocol/node';
import { TextDocument } from 'vscode-languageserver-textdocument';
import {
  cleanUp, fence, opened, range, session, tempFolder, triggeredBy, uriOf, write,
} from './lsp-session.mjs';

afterEach(cleanUp);

// A parse error as it is published: an error, from "ovls", so that a client
// that prints the source before the message has one to print.
const parseError = (r, message) => ({ range: r, severity: DiagnosticSeverity.Error, source: 'ovls', message });

test('a clean document gets one notification with an empty array', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  const uri = uriOf(path.join(root, 'clean.ov'));
  const got = await s.open(uri, 'var a = 1;\nfunction f() {}\n');
  assert.deepEqual(got, { uri, diagnostics: [] });
  await s.settle(root);
  assert.equal(s.urisPublished().filter((u) => u === uri).length, 1);
  await s.close();
});

test('errors arrive as errors of ovls with their messages and UTF-16 ranges, and change with the text', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'broken.ov'));
  // "été" is three characters of five bytes; the emoji is one character of
  // two UTF-16 units.
  let got = await s.open(uri, 'var a;\nété = 1;\r\n😀x = 2;\rimport ;\n');
  assert.deepEqual(got.diagnostics, [
    parseError(range(1, 0, 1, 3), "missing ';'"),
    parseError(range(2, 0, 2, 3), "missing ';'"),
    parseError(range(3, 7, 3, 8), '; not is a modulename.'),
  ]);
  const next = s.diagnosticsFor(uri);
  s.change(uri, 'var a;\n');
  got = await next;
  assert.deepEqual(got.diagnostics, []);
  const again = s.diagnosticsFor(uri);
  s.change(uri, '\n\n  y = 3;');
  got = await again;
  assert.deepEqual(got.diagnostics, [parseError(range(2, 0, 2, 3), "missing ';'")]);
  await s.close();
});

test('imports resolve from the folder, the root and the home folder; imported files stay silent',
  async () => {
    const root = tempFolder();
    const home = tempFolder();
    write(root, 'src/near.ov', 'x = 1;\n');         // errors of imported files are not published
    write(root, 'shared.ov', 'import src/near;\n'); // the root holds this one
    write(home, 'lib/text.ov', 'var t;\n');
    write(root, 'unrelated.ov', 'var u;\n');
    const s = session([home]);
    await s.initialize({ rootUri: uriOf(root) });
    const main = uriOf(path.join(root, 'src/main.ov'));
    const got = await s.open(main, 'import near;\nimport shared\nimport lib/text;\nimport OVSocket.code;\nimport missing;\n');
    assert.deepEqual(got.diagnostics, []);
    await s.settle(root);
    assert.deepEqual(s.urisPublished(), [main]);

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

test('an import cycle ends, in a folder whose name needs encoding', async () => {
  const root = tempFolder();
  const dir = path.join(root, 'my c++ dir');
  write(dir, 'b.ov', 'import a;\nimport b;\n');
  const a = uriOf(write(dir, 'a.ov', 'import b;\n'));
  assert.ok(a.includes('my%20c++%20dir'));
  const s = session();
  await s.initialize();
  const got = await s.open(a, 'import b;\n');
  assert.deepEqual(got, { uri: a, diagnostics: [] });
  // b was found beside a (a "+" in the URI is no blank) and loaded once
  const b = uriOf(path.join(dir, 'b.ov'));
  const published = s.diagnosticsFor(b);
  s.change(b, 'import a;\nz = 0;\n');
  assert.deepEqual((await published).diagnostics, [parseError(range(1, 0, 1, 1), "missing ';'")]);
  await s.close();
});

test('unsaved documents are kept apart under their own URIs', async () => {
  const s = session();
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

test('"orvane.cnf" is written beside the executable with the absolute home folder', async () => {
  const work = tempFolder();
  fs.mkdirSync(path.join(work, 'home'));
  const s = session(['home'], { cwd: work });
  await s.initialize();
  await s.close();
  const cnf = path.join(s.server.dir, 'orvane.cnf');
  assert.equal(fs.readFileSync(cnf, 'latin1'), `{"orvanepath":"${work}/home/"}`);
  assert.ok(!fs.existsSync(path.join(work, 'orvane.cnf')));

  // without an argument nothing is written
  const t = session([], { cwd: work });
  await t.initialize();
  await t.close();
  assert.ok(!fs.existsSync(path.join(t.server.dir, 'orvane.cnf')));
});

// The document's text as formatting shows it: the edits applied to `text`
// (the text the server holds) give the server's text, formatted.
async function formattedBy(s, uri, text) {
  const edits = await s.request(DocumentFormattingRequest.type,
    { textDocument: { uri }, options: { tabSize: 4, insertSpaces: false } });
  return TextDocument.applyEdits(TextDocument.create(uri, 'orvane', 1, text), edits);
}

test('two URIs of one file (a symlinked folder and the real one) keep their own texts', async () => {
  const root = tempFolder();
  write(root, 'real/b.ov', 'var disk;\n');
  fs.symlinkSync(path.join(root, 'real'), path.join(root, 'link'));
  const s = session();
  await s.initialize({ rootUri: uriOf(path.join(root, 'link')) });
  const viaLink = uriOf(path.join(root, 'link/b.ov'));
  const viaReal = uriOf(path.join(root, 'real/b.ov'));
  const linkText = 'function f() { if (x) { return 1; } }\n';
  const realText = 'var  other;\ny = 2;\n';
  assert.deepEqual((await s.open(viaLink, linkText)).diagnostics, []);
  assert.deepEqual((await s.open(viaReal, realText)).diagnostics,
    [parseError(range(1, 0, 1, 1), "missing ';'")]);
  const linkFormatted = await formattedBy(s, viaLink, linkText);
  assert.ok(linkFormatted.includes('return 1;') && !linkFormatted.includes('other'), linkFormatted);
  const realFormatted = await formattedBy(s, viaReal, realText);
  assert.ok(realFormatted.includes('var other;') && !realFormatted.includes('return'), realFormatted);

  // A change reaches only its own URI's text.
  const next = s.diagnosticsFor(viaReal);
  s.change(viaReal, 'var fixed;\n');
  assert.deepEqual((await next).diagnostics, []);
  assert.ok((await formattedBy(s, viaLink, linkText)).includes('return 1;'));
  await s.close();
});

test('the changes of one didChange apply in order, ranges in UTF-16 units', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'a.ov'));
  await s.open(uri, 'var a;\n');
  const got = s.diagnosticsFor(uri);
  s.conn.sendNotification(DidChangeTextDocumentNotification.type, {
    textDocument: { uri, version: 2 },
    contentChanges: [
      { text: 'x = 1;\n' },
      { text: 'var a;\nvar \u00e9x;\r\n' },
      { range: range(1, 5, 1, 6), text: 'y' },
    ],
  });
  assert.deepEqual((await got).diagnostics, []);
  const text = 'var a;\nvar \u00e9y;\r\n';
  const formatted = await formattedBy(s, uri, text);
  assert.ok(formatted.includes('var \u00e9y;') && !formatted.includes('\u00e9x'), formatted);
  await s.close();
});

test('an error at the end of the text takes its line and its column from the end', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'cut.ov'));
  const got = await s.open(uri, 'function /* a\nb\nc');
  assert.deepEqual(got.diagnostics[0], parseError(range(2, 1, 2, 1), 'missing function name'));
  await s.close();
});

test('a closed document is read from disk again by what imports it', async () => {
  const root = tempFolder();
  // On disk the shelf has one method under a comment; the editor's unsaved
  // text had another one above it.
  const shelf = uriOf(write(root, 'shelf.ov',
    '// The shelf of a library.\n// It holds the books.\nclass Shelf {\n\tfunction count() { return 0; }\n}\n'));
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  const reader = uriOf(path.join(root, 'reader.ov'));
  await s.open(reader, 'import shelf;\nvar s = new Shelf();\ns.\ns.count();\n');
  await s.open(shelf, 'class Shelf {\n\tfunction discard() { }\n\tfunction count() { return 0; }\n}\n');
  const members = async () => {
    const answer = await s.request(CompletionRequest.type,
      { textDocument: { uri: reader }, position: { line: 2, character: 2 }, context: triggeredBy('.') });
    return (Array.isArray(answer) ? answer : answer.items).map((item) => item.label);
  };
  assert.deepEqual(await members(), ['discard()', 'count()']);

  const cleared = s.diagnosticsFor(shelf);
  s.conn.sendNotification(DidCloseTextDocumentNotification.type, { textDocument: { uri: shelf } });
  assert.deepEqual(await cleared, { uri: shelf, diagnostics: [] });
  assert.deepEqual(await members(), ['count()']);
  const places = await s.request(DefinitionRequest.type,
    { textDocument: { uri: reader }, position: { line: 3, character: 4 } });
  assert.deepEqual(places, [{ uri: shelf, range: range(3, 10, 3, 15) }]);
  await s.close();
});

test('a closed document that is not on disk is no longer known', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  const gone = uriOf(path.join(root, 'gone.ov'));
  await s.open(gone, 'function only() {}\n');
  const reader = uriOf(path.join(root, 'reader.ov'));
  await s.open(reader, 'import gone;\nonly();\n');
  const definition = () => s.request(DefinitionRequest.type,
    { textDocument: { uri: reader }, position: { line: 1, character: 1 } });
  assert.deepEqual(await definition(), [{ uri: gone, range: range(0, 9, 0, 13) }]);
  const cleared = s.diagnosticsFor(gone);
  s.conn.sendNotification(DidCloseTextDocumentNotification.type, { textDocument: { uri: gone } });
  assert.deepEqual(await cleared, { uri: gone, diagnostics: [] });
  assert.deepEqual(await definition(), []);
  assert.equal(await s.request(HoverRequest.type, { textDocument: { uri: gone }, position: { line: 0, character: 10 } }), null);
  await s.close();
});

test('hover cards are plain text for a client that reads only plain text, else markdown', async () => {
  const marked = '// Counts.\nfunction count(n) {}\ncou^nt(1);\n';
  const markdown = { kind: 'markdown', value: `@global\n\n${fence('function count(n)', 'orvane')}\n\n${fence(' Counts.')}` };
  const cases = [
    [['plaintext'], { kind: 'plaintext', value: '@global\n\nfunction count(n)\n\n Counts.' }],
    [['markdown', 'plaintext'], markdown],
    [['plaintext', 'markdown'], markdown],
    [undefined, markdown],
  ];
  for (const [contentFormat, contents] of cases) {
    const { s, textDocument, position } = await opened(marked, { textDocument: { hover: { contentFormat } } });
    const result = await s.request(HoverRequest.type, { textDocument, position });
    assert.deepEqual(result.contents, contents, JSON.stringify(contentFormat));
    await s.close();
  }
});

test('a change without a "text" string is ignored and the document keeps its text', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'a.ov'));
  const text = 'var  a;\n';
  await s.open(uri, text);
  const bad = [{}, null, 42, { rangeLength: 3 }, { text: null }];
  for (const change of bad) {
    s.conn.sendNotification(DidChangeTextDocumentNotification.type,
      { textDocument: { uri, version: 2 }, contentChanges: [change] });
  }
  await s.settle(root);
  // Nothing was published for them, and formatting still sees the text.
  assert.deepEqual(s.urisPublished(), [uri]);
  assert.equal(await formattedBy(s, uri, text), 'var a;\n\n');
  const said = s.server.stderr.split('\n').filter((line) => line.startsWith('ovls: contentChanges[0]'));
  assert.equal(said.length, bad.length, s.server.stderr);
  await s.close();
});

test('document notifications sent as requests are acted on, then answered with null', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'asked.ov'));
  // Each is answered once its diagnostics, if any, have been published.
  const ask = async (method, params, diagnostics) => {
    const published = diagnostics && s.diagnosticsFor(uri);
    const before = s.published.length;
    assert.equal(await s.request(method, params), null, method);
    if (!diagnostics) return;
    assert.equal(s.published.length, before + 1, `the diagnostics before the answer to ${method}`);
    assert.deepEqual((await published).diagnostics, diagnostics, method);
  };
  await ask('textDocument/didOpen', { textDocument: { uri, languageId: 'orvane', version: 1, text: 'var x = 1\n' } },
    [parseError(range(0, 9, 0, 9), "missing ';'")]);
  await ask('textDocument/didChange', { textDocument: { uri, version: 2 }, contentChanges: [{ text: 'var x = 1;\n' }] },
    []);
  await ask('textDocument/didSave', { textDocument: { uri } });
  await ask('textDocument/didClose', { textDocument: { uri } }, []);
  await s.close();
});
