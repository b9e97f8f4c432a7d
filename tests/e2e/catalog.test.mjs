// The built-in classes through the LSP client library an editor uses: the
// card of a class, its methods after a dot, its constructor forms after
// "new " with the import it needs, and variables typed from the catalog's
// return-type tables.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { InsertTextFormat } from 'vscode-languageserver-protocol/node';
import {
  NOTHING, cleanUp, completeAt as complete, fence, functionItem, hoverAt as hover, invoked, newItem,
  range, triggeredBy,
} from './lsp-session.mjs';

afterEach(cleanUp);

const afterDot = triggeredBy('.');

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
  assert.deepEqual(result, [
    functionItem(0, 'add(obj)', 'add(${1:obj})', 'Add an element to the end of the array.', 'array.add(v)'),
    functionItem(1, 'insert(index,obj)', 'insert(${1:index},${2:obj})',
      'Insert an element at the given index, shifting later elements.', 'array.insert(0,v)'),
    functionItem(2, 'size()', 'size()', 'Get the number of elements in the array.', 'var s = array.size()'),
    functionItem(3, 'clear()', 'clear()', 'Remove all elements from the array.', 'array.clear()'),
    functionItem(4, 'remove(index)', 'remove(${1:index})',
      'Remove the element at the given index, returns the removed element.', 'array.remove(0)'),
    functionItem(5, 'resize(size,initValue)', 'resize(${1:size},${2:initValue})',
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

test('hover on a RegEx method: its owner, parameters, result type, description and example', async () => {
  const body = 'function f() {\n    var r = new RegEx("[a-z]+");\n';
  const card = async (call) => (await hover(`${body}    var x = r.${call};\n}\n`)).contents;
  assert.deepEqual(await card('repl^ace("a", "b")'), {
    kind: 'markdown',
    value: ['@member', fence('function RegEx.replace(str, repl): string', 'orvane'),
      fence('Replace all matches in str with repl, returns the new string.'),
      fence('regex.replace("Orvane 2019!","1111");')].join('\n\n'),
  });
  // The record of match declares no result, though its description names one.
  assert.deepEqual(await card('mat^ch("a")'), {
    kind: 'markdown',
    value: ['@member', fence('function RegEx.match(str)', 'orvane'),
      fence('Match the pattern at the current position, returns an Array of matches or child groups.'),
      fence('regex.match("112243");')].join('\n\n'),
  });
});

test('"new " offers the database clients with the native library each needs', async () => {
  const head = 'import lib/x;\nimport lib/y;\nfunction f() {\n';
  assert.deepEqual(await complete(`${head}    var d = new SQ^\n}\n`, invoked), [
    newItem(0, 'new SQLite(fileName,outTime)', 'SQLite(${1:fileName},${2:outTime})',
      'SQLite database client, outTime is the wait time in ms when the database is locked ' +
      '(default no wait). A missing file is created automatically.',
      'var sqlite = new SQLite("e:/aaa.db")', 2, ['OVSQLite.code']),
  ]);
  // The sixth parameter of MySQL keeps its quotes; case does not matter.
  assert.deepEqual(await complete(`${head}    var d = new my^\n}\n`, invoked), [
    newItem(0, 'new MySQL(ip,port,user,pwd,dbname,"utf8")',
      'MySQL(${1:ip},${2:port},${3:user},${4:pwd},${5:dbname},${6:"utf8"})',
      'MySQL database client, charset defaults to utf8.',
      'var mysql = new MySQL("127.0.0.1",3306,"root","tarn","test","gbk")', 2, ['RADeVAZ.code']),
  ]);
  // Nothing to add where the document imports the library already.
  const again = await complete('import OVSQLite.code;\nvar d = new SQL^\n', invoked);
  assert.deepEqual(again.map((i) => [i.label, i.additionalTextEdits ?? []]),
    [['new SQLite(fileName,outTime)', []]]);
});

test('the parameters of a DoAction method with two parameters are the HTTP request and response', async () => {
  const action = (parms, use) =>
    `class Api {\n    function DoAction(${parms}) {\n        ${use}^\n    }\n}\n`;
  const request = await complete(action('request, respon', 'request.'), afterDot);
  assert.deepEqual(request.map((i) => i.label), [
    'getUrl()', 'getProperty(name)', 'getAllProperty()', 'getParm(name)', 'getParmString(name)',
    'getParmInt(name)', 'getAllParm()', 'getData()', 'getRemoteIP()', 'getMethod()',
    'getCookieCount()', 'getCookie(idx or key)', 'getFormData()', 'isKeepAlive()', 'isHttps()',
  ]);
  assert.deepEqual(request[0], functionItem(0, 'getUrl()', 'getUrl()', 'get request url.',
    'var url = request.getUrl();'));
  assert.deepEqual(request[11], functionItem(11, 'getCookie(idx or key)', 'getCookie(${1:idx or key})',
    'Get a cookie by index or name.',
    'var cookie = request.getCookie(0)\nvar cookie = request.getCookie("name")'));

  const response = await complete(action('request, respon', 'respon.'), afterDot);
  assert.deepEqual(response.map((i) => i.label), [
    'addProperty(key,value)', 'addCookie(cookie)', 'setStatus(status)', 'write(data)', 'flush()',
  ]);

  // Only the two-parameter form is the callback: with one parameter nothing is known.
  assert.deepEqual(await complete(action('request', 'request.'), afterDot), NOTHING);
  assert.deepEqual(await complete(action('request, respon, more', 'request.'), afterDot), NOTHING);
});
