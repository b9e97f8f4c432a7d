// "textDocument/formatting" through a real LSP client: the edits ovls
// answers, applied with vscode-languageserver-textdocument as an editor
// applies them, give the house layout with the document's own line break,
// only the lines that change are edited, and formatting the result answers
// no edit.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { TextDocument } from 'vscode-languageserver-textdocument';
import {
  DidChangeTextDocumentNotification,
  DidOpenTextDocumentNotification,
  DocumentFormattingRequest,
  ErrorCodes,
  InitializeRequest,
  ResponseError,
} from 'vscode-languageserver-protocol/node';
import { Server } from './lsp-session.mjs';

const OPTIONS = { tabSize: 4, insertSpaces: true };

const SOURCE = [
  'import lib/text;',
  '// A counter.',
  'var count=0;',
  'function add(a,b=2){',
  '    if (a>b) return a; else if (a==b) return 0;',
  '    for (var i=0;i<b;i++) { count+=i; }   // sums',
  '    /* done',
  '       here */',
  '    return a-b;',
  '}',
  'class Shape extends Base { var name; function area() { return 0; } }',
].join('\n') + '\n';

const GOLDEN = [
  'import lib/text;',
  '',
  '// A counter.',
  'var count = 0;',
  '',
  'function add(a,b = 2)',
  '{',
  '\tif (a > b)',
  '\t\treturn a;',
  '\telse if (a == b)',
  '\t\treturn 0;',
  '',
  '\tfor (var i = 0; i < b; i++)',
  '\t{',
  '\t\tcount += i;',
  '\t}\t// sums',
  '',
  '\t/* done',
  '\there */',
  '\treturn a - b;',
  '}',
  '',
  'class Shape extends Base',
  '{',
  '\tvar name;',
  '',
  '\tfunction area()',
  '\t{',
  '\t\treturn 0;',
  '\t}',
  '}',
  '',
].map((line) => line + '\n').join('');

let server;
afterEach(async () => {
  await server?.dispose();
  server = undefined;
});

async function start() {
  server = new Server();
  server.connect();
  await server.request(InitializeRequest.type, { processId: null, rootUri: null, capabilities: {} });
}

// Formats the client's document and applies the edits to it, as an editor
// does; returns the new text. The edits must stay inside the text (a
// position past its end comes back from the document otherwise) and start
// at distinct positions: stricter clients than this one misplace others.
async function editsOf(doc) {
  const answer = await server.request(DocumentFormattingRequest.type, {
    textDocument: { uri: doc.uri }, options: OPTIONS,
  });
  assert.ok(Array.isArray(answer));
  return answer;
}

async function format(doc) {
  const edits = await editsOf(doc);
  const starts = new Set();
  for (const { range } of edits) {
    for (const position of [range.start, range.end]) {
      assert.deepEqual(doc.positionAt(doc.offsetAt(position)), position, 'inside the text');
    }
    const start = `${range.start.line}:${range.start.character}`;
    assert.ok(!starts.has(start), `two edits start at ${start}`);
    starts.add(start);
  }
  return TextDocument.applyEdits(doc, edits);
}

function open(uri, text) {
  server.connection.sendNotification(DidOpenTextDocumentNotification.type,
    { textDocument: { uri, languageId: 'orvane', version: 1, text } });
  return TextDocument.create(uri, 'orvane', 1, text);
}

function change(doc, text) {
  const version = doc.version + 1;
  server.connection.sendNotification(DidChangeTextDocumentNotification.type,
    { textDocument: { uri: doc.uri, version }, contentChanges: [{ text }] });
  return TextDocument.create(doc.uri, 'orvane', version, text);
}

test('the edits give the house layout with the document\'s line break; formatted, no edit', async () => {
  await start();
  for (const [name, end] of [['LF', '\n'], ['CRLF', '\r\n'], ['lone CR', '\r']]) {
    const doc = open(`untitled:${name.replace(' ', '-')}`, SOURCE.replaceAll('\n', end));
    const formatted = await format(doc);
    assert.equal(formatted, GOLDEN.replaceAll('\n', end), name);
    const again = change(doc, formatted);
    assert.deepEqual(await editsOf(again), [], `${name}, formatted twice`);
  }
});

test('only the runs of lines that change are edited', async () => {
  await start();
  const doc = open('untitled:runs', GOLDEN.replace('var count = 0;', 'var count=0;')
    .replace('\t\treturn 0;', '\t\treturn  0;').replace('\t\tcount += i;\n', '\t\tcount += i;\r\n'));
  assert.deepEqual(await editsOf(doc), [
    { range: { start: { line: 3, character: 0 }, end: { line: 4, character: 0 } }, newText: 'var count = 0;\n' },
    { range: { start: { line: 10, character: 0 }, end: { line: 11, character: 0 } }, newText: '\t\treturn 0;\n' },
    { range: { start: { line: 14, character: 0 }, end: { line: 15, character: 0 } }, newText: '\t\tcount += i;\n' },
  ]);
  assert.equal(await format(doc), GOLDEN);
});

test('a text of lone CRs gets one edit over the whole text, which loses nothing', async () => {
  await start();
  const text = '// Lone CR file.\rfunction f(a) {\r    var b = a * 2;\r    return b;\r}\r' +
    'function g() {\r    // a comment\r    return f(3);\r}\r';
  const doc = open('untitled:lone-cr', text);
  const answer = await editsOf(doc);
  assert.equal(answer.length, 1);
  assert.deepEqual(answer[0].range, { start: { line: 0, character: 0 }, end: { line: 9, character: 0 } });
  const formatted = ['// Lone CR file.', 'function f(a)', '{', '\tvar b = a * 2;', '\treturn b;', '}', '',
    'function g()', '{', '\t// a comment', '\treturn f(3);', '}', '', ''].join('\r');
  assert.equal(await format(doc), formatted);
  assert.deepEqual(await editsOf(change(doc, formatted)), []);
});

test('a text of lone CRs changed by a range keeps them: still one edit, ended by lone CRs', async () => {
  await start();
  const doc = open('untitled:lone-cr-ranged', 'var a=1;\rvar b=2;\r');
  const at = { line: 1, character: 0 };
  const contentChanges = [{ range: { start: at, end: at }, text: '// x\r' }];
  server.connection.sendNotification(DidChangeTextDocumentNotification.type,
    { textDocument: { uri: doc.uri, version: 2 }, contentChanges });
  const changed = TextDocument.update(doc, contentChanges, 2);
  assert.equal(changed.getText(), 'var a=1;\r// x\rvar b=2;\r');
  const answer = await editsOf(changed);
  assert.equal(answer.length, 1);
  assert.equal(await format(changed), 'var a = 1;\r// x\rvar b = 2;\r\r');
});

test('the words of a comment stay apart', async () => {
  await start();
  const doc = open('untitled:comment-words', 'var x = 1 + /* first\n       second */ 2;\n');
  assert.equal(await format(doc), 'var x = 1 + /* first second */2;\n\n');
});

test('a document that shrinks loses its last lines; one that grows gains lines', async () => {
  await start();
  const shrinks = open('untitled:shrinks', 'var a;\n\n\n\n;;\n');
  assert.equal(await format(shrinks), 'var a;\n\n');
  const grows = open('untitled:grows', 'var a;function f(){x();}');
  assert.equal(await format(grows), 'var a;\r\n\r\nfunction f()\r\n{\r\n\tx();\r\n}\r\n\r\n');
  const empty = open('untitled:empty', ';\n\n');
  assert.equal(await format(empty), '');
});

test('the edits stay inside the text, whatever its length and line ends', async () => {
  await start();
  const grows = ['// one\n', 'function f()\n', '{\n', '\tif (x)\n', '\t{\n',
    '\t\treturn 1;\n', '\t}\n', '}\n', '\n'].join('');
  const shrinks = 'var a;\n\n// end\n';
  const cr = (text) => text.replaceAll('\n', '\r');
  const crlf = (text) => text.replaceAll('\n', '\r\n');
  const cases = [
    ['grows', '// one\nfunction f() { if (x) { return 1; } }\n', grows],
    ['grows, CR LF', '// one\r\nfunction f() { if (x) { return 1; } }\r\n', crlf(grows)],
    ['grows, lone CR', '// one\rfunction f() { if (x) { return 1; } }\r', cr(grows)],
    ['grows, no final line break', '// one\nfunction f() { if (x) { return 1; } }', grows],
    ['grows, no line break', 'function f() { if (x) { return 1; } }', crlf(grows.slice(7))],
    ['shrinks', 'var a;\n\n\n\n// end\n\n\n', shrinks],
    ['shrinks, CR LF', 'var a;\r\n\r\n\r\n\r\n// end\r\n\r\n', crlf(shrinks)],
    ['shrinks, lone CR', 'var a;\r\r\r\r// end\r\r\r', cr(shrinks)],
    ['shrinks, no final line break', 'var a;\n\n\n\n// end\n\n;', shrinks],
    ['no final line break', '// a\n// \u00e9\u{1F600}', '// a\n// \u00e9\u{1F600}\n'],
  ];
  for (const [name, text, expected] of cases) {
    const doc = open(`untitled:${name.replaceAll(/[ ,]+/g, '-')}`, text);
    assert.equal(await format(doc), expected, name);
  }
});

test('the rest is copied unchanged from the first token the formatter cannot place', async () => {
  await start();
  const doc = open('untitled:rest', 'var a=1;\nprint a;\n  b  =  2;\n');
  assert.equal(await format(doc), 'var a = 1;\n\nprint a;\n  b  =  2;\n');
});

test('an unknown document gets no edits; a request without its document, Invalid params', async () => {
  await start();
  assert.deepEqual(await server.request(DocumentFormattingRequest.type, {
    textDocument: { uri: 'file:///nowhere/x.ov' }, options: OPTIONS,
  }), []);
  for (const params of [{ options: OPTIONS }, { textDocument: {}, options: OPTIONS }]) {
    await assert.rejects(server.request(DocumentFormattingRequest.type.method, params), (err) => {
      assert.ok(err instanceof ResponseError);
      assert.equal(err.code, ErrorCodes.InvalidParams);
      assert.equal(err.message, 'Invalid params');
      return true;
    });
  }
});
