// Completion of ovls, driven through the LSP client library an editor uses:
// members after ".", call snippets, and a cursor counted in UTF-16 units;
// plain text for a client without snippets, and members asked for by hand.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  CompletionRequest,
  CompletionResolveRequest,
  CompletionTriggerKind,
  InsertTextFormat,
} from 'vscode-languageserver-protocol/node';
import {
  NOTHING, SNIPPET_CLIENT, cleanUp, completeAt, invoked, opened, triggeredBy,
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
  ];
  const contexts = [triggeredBy('.'), invoked, invoked];
  const plainText = { 'put(${1:item})': 'put(item)', 'add(${1:a\\$},${2:b})': 'add(a$,b)', 'Excel()': 'Excel()' };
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
  // A re-trigger of an incomplete list is typed completion, as before.
  assert.deepEqual(await completeAt(cases[0][0],
    { triggerKind: CompletionTriggerKind.TriggerForIncompleteCompletions }), NOTHING);
});
