// The built-in classes through the LSP client library an editor uses: the
// card of a class, its methods after a dot, its constructor forms after
// "new " with the import it needs, and variables typed from the catalog's
// return-type tables.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import {
  CompletionRequest,
  CompletionTriggerKind,
  HoverRequest,
  InsertTextFormat,
} from 'vscode-languageserver-protocol/node';
import { cleanUp, opened, range } from './lsp-session.mjs';

afterEach(cleanUp);

const fence = (text, lang = '') => '```' + lang + '\n' + text + '\n```';

async function hover(marked) {
  const { s, textDocument, position } = await opened(marked);
  const result = await s.request(HoverRequest.type, { textDocument, position });
  await s.close();
  return result;
}

async function complete(marked, context) {
  const { s, textDocument, position } = await opened(marked);
  const result = await s.request(CompletionRequest.type, { textDocument, position, context });
  await s.close();
  return result;
}

const afterDot = { triggerKind: CompletionTriggerKind.TriggerCharacter, triggerCharacter: '.' };
const invoked = { triggerKind: CompletionTriggerKind.Invoked };

test('hover on the class of a creation shows its first form and example', async () => {
  const result = await hover('function f() {\n    var m = new Ma^p();\n}\n');
  assert.deepEqual(result.contents, {
    kind: 'markdown',
    value: ['@global', fence('class Map', 'orvane'),
      fence('Key-value dictionary, key can be any object, no particular order.'),
      fence('var m = new Map();\nvar m = {"Anna":"age 18","Ben":"age 19"};')].join('\n\n'),
  });
});

test('the methods of an Array value after a dot, as call snippets in table order', async () => {
  const result = await complete('function f() {\n    var a = new Array();\n    a.^\n}\n', afterDot);
  const method = (i, label, insertText, detail, documentation) => ({
    label, insertText, detail, documentation, kind: 3, deprecated: false,
    insertTextFormat: InsertTextFormat.Snippet, sortText: String(i).padStart(2, '0'),
  });
  assert.deepEqual(result, [
    method(0, 'add(obj)', 'add(${1:obj})', 'Add an element to the end of the array.', 'array.add(v)'),
    method(1, 'insert(index,obj)', 'insert(${1:index},${2:obj})',
      'Insert an element at the given index, shifting later elements.', 'array.insert(0,v)'),
    method(2, 'size()', 'size()', 'Get the number of elements in the array.', 'var s = array.size()'),
    method(3, 'clear()', 'clear()', 'Remove all elements from the array.', 'array.clear()'),
    method(4, 'remove(index)', 'remove(${1:index})',
      'Remove the element at the given index, returns the removed element.', 'array.remove(0)'),
    method(5, 'resize(size,initValue)', 'resize(${1:size},${2:initValue})',
      'Resize the array, initValue is used for newly added slots.', 'array.resize(5);\narray.resize(5,1);'),
  ]);
});

test('"new " offers Excel with the import it needs, after the last import', async () => {
  const result = await complete('import lib/x;\nfunction f() {\n    var e = new Ex^\n}\n', invoked);
  assert.deepEqual(result, [{
    label: 'new Excel()', insertText: 'Excel()', kind: 7, deprecated: true,
    detail: 'new excel', documentation: 'var excel = new Excel()',
    insertTextFormat: InsertTextFormat.Snippet, sortText: '00',
    additionalTextEdits: [{ range: range(1, 0, 1, 0), newText: 'import OVExcel.code\n' }],
  }]);

  // A document that already imports it gets no second import.
  const again = await complete('import OVExcel.code;\nvar e = new Exc^\n', invoked);
  assert.deepEqual(again.map((i) => [i.label, i.additionalTextEdits ?? []]), [['new Excel()', []]]);
});

test('"new " offers each constructor form of a creatable class, never a node class', async () => {
  const result = await complete('var x = new Xm^\n', invoked);
  assert.deepEqual(result.map((i) => [i.label, i.insertText]),
    [['new Xml()', 'Xml()'], ['new Xml(xmlstr)', 'Xml(${1:xmlstr})']]);
});

test('a variable takes the class or base type of the method it is assigned from', async () => {
  const body = 'function f() {\n    var j = new Json();\n    var k = j.get("a");\n' +
    '    var n = j.getLong("a");\n    var x = new Xml();\n    var r = x.removeChild("a");\n' +
    '    var node = x.findChild("r");\n    var b = node.removeChild("a");\n';
  const card = async (name) => (await hover(`${body}    ^${name};\n}\n`)).contents.value;
  assert.equal(await card('k'), ['@local', fence('var k: Json', 'orvane')].join('\n\n'));
  assert.equal(await card('n'), ['@local', fence('var n: long', 'orvane')].join('\n\n'));
  assert.equal(await card('node'), ['@local', fence('var node: XmlNode', 'orvane')].join('\n\n'));
  assert.equal(await card('b'), ['@local', fence('var b: bool', 'orvane')].join('\n\n'));
  // One Xml record "removeChild" returns "bool", but the tables have no row for it.
  assert.equal(await card('r'), ['@local', fence('var r', 'orvane')].join('\n\n'));

  const members = await complete(`${body}    k.^\n}\n`, afterDot);
  assert.equal(members.length, 20);
  assert.deepEqual(members.slice(0, 3).map((i) => i.label), ['add(key)', 'addObject(key)', 'addArray(key)']);
});
