// Completion of ovls, driven through the LSP client library an editor uses:
// members after ".", call snippets, and a cursor counted in UTF-16 units.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  CompletionRequest,
  CompletionResolveRequest,
  CompletionTriggerKind,
  InsertTextFormat,
} from 'vscode-languageserver-protocol/node';
import { cleanUp, opened } from './lsp-session.mjs';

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
