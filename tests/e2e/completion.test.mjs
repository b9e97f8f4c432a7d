// Completion of ovls, driven through the LSP client library an editor uses:
// members after ".", call snippets, and a cursor counted in UTF-16 units;
// plain text for a client without snippets, members asked for by hand (also
// inside parentheses and within a name), and library paths as edits.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  CompletionRequest,
  CompletionResolveRequest,
  CompletionTriggerKind,
  InsertTextFormat,
} from 'vscode-languageserver-protocol/node';
import { TextDocument } from 'vscode-languageserver-textdocument';
import path from 'node:path';
import {
  NOTHING, SNIPPET_CLIENT, cleanUp, completeAt, invoked, opened, range, session, tempFolder,
  triggeredBy, uriOf, write,
} from './lsp-session.mjs';

afterEach(cleanUp);

test('members of an inferred class after a typed dot, its base class included', async () => {
  const { s, textDocument, position } = await opened(
    'class Shape {\n    function area() {}\n}\n' +
    'class Circle extends Shape {\n    var radius;\n}\n' +
    'function f() {\n    var c = new Circle();\n    c.^\n}\n');
  const result = await s.request(CompletionRequest.type, {
    textDocument, position,
    context: { triggerKind: CompletionTriggerKind.TriggerCharacter, triggerCharacter: '.' },
  });
  assert.deepEqual(result.map((i) => i.label), ['radius', 'area()']);
  assert.deepEqual(result.map((i) => i.sortText), ['00', '01']);
  await s.close();
});

test('a function is inserted as a snippet, and resolve gives the item back', async () => {
  const { s, textDocument, position } = await opened(
    '// Adds two numbers.\nfunction add(a$, b) {}\nvar x = ad^\n');
  const result = await s.request(CompletionRequest.type, {
    textDocument, position, context: { triggerKind: CompletionTriggerKind.Invoked },
  });
  assert.deepEqual(result, [{
    label: 'add(a$,b)',
    kind: 3,
    detail: ' Adds two numbers.',
    documentation: '',
    deprecated: false,
    insertText: 'add(${1:a\\$},${2:b})',
    sortText: '00',
    insertTextFormat: InsertTextFormat.Snippet,
  }]);
  assert.deepEqual(await s.request(CompletionResolveRequest.type, result[0]), result[0]);
  await s.close();
});

test('a word after a character outside the Basic Multilingual Plane on the same line', async () => {
  // "😀" is two UTF-16 units: the server must count the client's units to
  // find "tot" before the cursor.
  const { s, textDocument, position } = await opened(
    'var total = 1;\nvar s = "😀😀"; s = tot^\n');
  const result = await s.request(CompletionRequest.type, { textDocument, position });
  assert.deepEqual(result.map((i) => [i.label, i.insertText]), [['total', 'total']]);
  await s.close();
});

test('nothing to complete: an incomplete empty list', async () => {
  const { s, textDocument, position } = await opened('var x = abcdefg^\n');
  const result = await s.request(CompletionRequest.type, {
    textDocument, position, context: { triggerKind: CompletionTriggerKind.Invoked },
  });
  assert.deepEqual(result, { isIncomplete: true, items: [] });
  await s.close();
});

test('a client without snippet support gets plain text, everything else as a snippet client gets it', async () => {
  const marked = [
    'class Box {\n    function put(item) {}\n}\nfunction add(a$, b) {}\nvar wh = new Box();\nwh.^\n',
    'function add(a$, b) {}\nvar x = ad^\n',
    'import lib/x;\nvar e = new Ex^\n',
    'module pricing {\n    class Quote {\n        function Quote(n) {}\n    }\n}\nvar q = new pri^\n',
  ];
  const contexts = [triggeredBy('.'), invoked, invoked, invoked];
  const plainText = {
    'put(${1:item})': 'put(item)', 'add(${1:a\\$},${2:b})': 'add(a$,b)', 'Excel()': 'Excel()',
    'pricing::Quote(${1:n})': 'pricing::Quote(n)',
  };
  for (const [i, text] of marked.entries()) {
    const snippets = await completeAt(text, contexts[i], SNIPPET_CLIENT);
    assert.equal(snippets.length, 1, text);
    assert.equal(snippets[0].insertTextFormat, InsertTextFormat.Snippet);
    const expected = snippets.map((item) => ({
      ...item, insertText: plainText[item.insertText], insertTextFormat: InsertTextFormat.PlainText,
    }));
    for (const capabilities of [{}, { textDocument: { completion: { completionItem: { snippetSupport: false } } } }]) {
      assert.deepEqual(await completeAt(text, contexts[i], capabilities), expected, text);
    }
  }
});

test('asked for by hand right after "." or "::", or without a context: what the trigger character gives', async () => {
  const cases = [
    ['class Box {\n    function put(item) {}\n    var size;\n}\nvar wh = new Box();\nwh.^\n', '.', ['put(item)', 'size']],
    ['function f() {\n    var a = new Array();\n    a.^\n}\n', '.', ['add(obj)', 'insert(index,obj)', 'size()', 'clear()', 'remove(index)', 'resize(size,initValue)']],
    // "😀" is two UTF-16 units before the cursor.
    ['var a = new Array(); var s = "😀"; a.^\n', '.', ['add(obj)', 'insert(index,obj)', 'size()', 'clear()', 'remove(index)', 'resize(size,initValue)']],
    ['function f() {\n    var a = math::^\n}\n', ':', ['rand()', 'rand(begin,end)', 'abs(v)', 'pow(v1,v2)', 'max(v1,v2)',
      'min(v1,v2)', 'sqrt(v)', 'cbrt(v)', 'sin(v)', 'cos(v)', 'tan(v)', 'asin(v)', 'acos(v)', 'atan(v)']],
  ];
  for (const [marked, character, labels] of cases) {
    const typed = await completeAt(marked, triggeredBy(character));
    assert.deepEqual(typed.map((i) => i.label), labels, marked);
    assert.deepEqual(await completeAt(marked, invoked), typed, marked);
    assert.deepEqual(await completeAt(marked, undefined), typed, marked);
  }
  // A re-trigger of an incomplete list right after the "." lists the members too.
  assert.deepEqual(await completeAt(cases[0][0],
    { triggerKind: CompletionTriggerKind.TriggerForIncompleteCompletions }), await completeAt(cases[0][0], invoked));
  assert.deepEqual(await completeAt('var x = abcdef^\n',
    { triggerKind: CompletionTriggerKind.TriggerForIncompleteCompletions }), NOTHING);
});

const ACCOUNT = 'class Account {\n    var balance;\n    function deposit(amount) {}\n}\n' +
  'function money(a) { return a; }\nfunction make() { return new Array(); }\n' +
  'var acc = new Account();\n';

test('members of an object inside parentheses; a call closed before the "." gives its result', async () => {
  const account = ['deposit(amount)', 'balance'];
  const array = ['add(obj)', 'insert(index,obj)', 'size()', 'clear()', 'remove(index)', 'resize(size,initValue)'];
  const cases = [
    ['if (acc.^', account], ['print(acc.^', account], ['money(acc.^', account], ['var z = (acc.^', account],
    ['acc.^', account], ['return acc.^', account], ['money(1, acc.^', account],
    ['make().^', array], ['acc.make().^', array], ['print(make().^', array],
  ];
  for (const [line, labels] of cases) {
    for (const context of [triggeredBy('.'), invoked]) {
      const result = await completeAt(ACCOUNT + line + '\n', context);
      assert.deepEqual(result.map((i) => i.label), labels, `${line} ${context.triggerKind}`);
    }
  }
});

test('within a member name, asked for by hand, re-triggered or without a context: the members as at its "." or "::"', async () => {
  const globals = 'var sav = 1;\nfunction selfTest() {}\nmodule bank {\n    function repeat(piece, times) {}\n}\n';
  const cases = [
    [ACCOUNT + 'acc.de^\n', ACCOUNT + 'acc.^\n'],
    [ACCOUNT + 'print(acc.de^posit\n', ACCOUNT + 'print(acc.^\n'],
    [globals + 'var r = math::s^\n', globals + 'var r = math::^\n'],
    [globals + 'bank::r^\n', globals + 'bank::^\n'],
  ];
  const retrigger = { triggerKind: CompletionTriggerKind.TriggerForIncompleteCompletions };
  for (const [typed, atTrigger] of cases) {
    const expected = await completeAt(atTrigger, triggeredBy(atTrigger.includes('::^') ? ':' : '.'));
    assert.ok(Array.isArray(expected) && expected.length > 0, atTrigger);
    for (const context of [invoked, retrigger, undefined]) {
      assert.deepEqual(await completeAt(typed, context), expected, `${typed} ${JSON.stringify(context)}`);
    }
  }
  // The module's own names, never the document's globals, and by their short name.
  const labels = (await completeAt(cases[2][0], invoked)).map((i) => i.label);
  assert.ok(labels.includes('sqrt(v)') && labels.includes('sin(v)'), labels.join());
  assert.ok(!labels.includes('sav') && !labels.includes('selfTest()'), labels.join());
  assert.deepEqual((await completeAt(cases[3][0], invoked)).map((i) => [i.label, i.insertText]),
    [['repeat(piece,times)', 'repeat(${1:piece},${2:times})']]);
});

test('a library path replaces the path typed so far', async () => {
  const home = tempFolder();
  write(home, 'lib/util/greet.ov', 'function hello() {}\n');
  write(home, 'lib/util/text.ov', 'var t;\n');
  for (const [typed, character] of [['import lib/', 11], ['import lib/u', 12], ['import li', 9]]) {
    const s = session([home]);
    await s.initialize({ rootUri: uriOf(tempFolder()), capabilities: SNIPPET_CLIENT });
    const uri = uriOf(path.join(home, 'a.ov'));
    await s.open(uri, typed);
    const result = await s.request(CompletionRequest.type, {
      textDocument: { uri }, position: { line: 0, character }, context: invoked,
    });
    // The listing keeps the folder's order, which the file system decides.
    const items = result.map((i) => [i.label, i.textEdit]).sort();
    assert.deepEqual(items, [
      ['lib/util/greet', { range: range(0, 7, 0, character), newText: 'lib/util/greet' }],
      ['lib/util/text', { range: range(0, 7, 0, character), newText: 'lib/util/text' }],
    ], typed);
    // A client that applies the edit itself gets the path once.
    const doc = TextDocument.create(uri, 'orvane', 1, typed);
    assert.equal(TextDocument.applyEdits(doc, [items[0][1]]), 'import lib/util/greet');
    await s.close();
  }
});
