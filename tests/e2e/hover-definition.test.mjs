// Hover and go-to-definition of ovls through the LSP client library an
// editor uses. Characters outside the Basic Multilingual Plane stand before
// the cursor and before the target name, so that both conversions (the
// client's UTF-16 column into the line, the analyzer's byte column back into
// the client's) are exercised on the wire.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { CompletionRequest, DefinitionRequest, HoverRequest } from 'vscode-languageserver-protocol/node';
import {
  Server, cleanUp, collectOutput, fence, frame, invoked, parseFrames, range, session, tempFolder, triggeredBy, uriOf,
  waitForOutput, write,
} from './lsp-session.mjs';

afterEach(cleanUp);

// The markdown card of a hover on a name of `scope` ("member", "local"...).
const card = (scope, signature) => ({ contents: { kind: 'markdown', value: `@${scope}\n\n${fence(signature, 'orvane')}` } });
// Where `word` is declared on `line` of `text`, the document at `uri`.
const declaredIn = (uri, text, line, word) => {
  const column = text.split('\n')[line].indexOf(word);
  return [{ uri, range: range(line, column, line, column + word.length) }];
};

test('hover and definition across files, with astral characters before the names', async () => {
  const root = tempFolder();
  const libText = 'var mark = "😀😀"; function work(a, b) { return new Job(); }\n';
  const lib = write(root, 'lib.ov', libText);
  const mainText = 'import lib;\nfunction f() { var s = "𝄞"; return work(1, 2); }\n';
  const main = write(root, 'main.ov', mainText);

  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  await s.open(uriOf(main), mainText);

  const line1 = mainText.split('\n')[1];
  // JavaScript strings count UTF-16 units, as the protocol does.
  const cursor = { line: 1, character: line1.indexOf('work(') + 2 };
  const textDocument = { uri: uriOf(main) };

  const hover = await s.request(HoverRequest.type, { textDocument, position: cursor });
  assert.deepEqual(hover, {
    contents: { kind: 'markdown', value: '@global\n\n```orvane\nfunction work(a, b): Job\n```' },
  });

  const at = libText.indexOf('work');
  const found = await s.request(DefinitionRequest.type, { textDocument, position: cursor });
  assert.deepEqual(found, [{ uri: uriOf(lib), range: range(0, at, 0, at + 4) }]);

  // On the import line: the imported document, at its start.
  const imported = await s.request(DefinitionRequest.type, { textDocument, position: { line: 0, character: 9 } });
  assert.deepEqual(imported, [{ uri: uriOf(lib), range: range(0, 0, 0, 0) }]);

  // Nothing there: a null hover and no places.
  const nowhere = { line: 1, character: line1.indexOf('"') };
  assert.equal(await s.request(HoverRequest.type, { textDocument, position: nowhere }), null);
  assert.deepEqual(await s.request(DefinitionRequest.type, { textDocument, position: nowhere }), []);

  // Positions outside the document are answered, not failed.
  assert.equal(await s.request(HoverRequest.type, { textDocument, position: { line: -1, character: -1 } }), null);
  assert.deepEqual(await s.request(DefinitionRequest.type, { textDocument, position: { line: 99, character: 0 } }), []);
  await s.close();
});

test('on the wire: a null hover is this exact text; without params, Invalid params', async () => {
  const server = new Server();
  try {
    const output = collectOutput(server);
    const position = '"position":{"line":0,"character":0}';
    server.proc.stdin.write(frame(
      `{"jsonrpc":"2.0","id":"h-1","method":"textDocument/hover","params":{"textDocument":{"uri":"file:///nowhere.ov"},${position}}}`));
    server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":2,"method":"textDocument/hover"}'));
    server.proc.stdin.write(frame('{"jsonrpc":"2.0","id":3,"method":"textDocument/definition"}'));
    const invalid = (id) => `{"jsonrpc":"2.0","id":${id},"error":{"message":"Invalid params","code":-32602}}`;
    const expected = frame('{"jsonrpc":"2.0","id":"h-1","result":null}') + frame(invalid(2)) + frame(invalid(3));
    const text = await waitForOutput(output, (t) => t.length >= expected.length, 'three answers');
    assert.equal(text, expected);
    server.proc.stdin.end();
    assert.deepStrictEqual(await server.exited(), { code: 0, signal: null });
  } finally {
    await server.dispose();
  }
});

test('an imported file on disk whose comment is not valid UTF-8: the hover card is valid UTF-8, each ill-formed sequence one U+FFFD', async () => {
  const root = tempFolder();
  // 61 FF FE 62 C3 28 80: "a", two bytes no character holds, "b", a
  // two-byte character cut short by "(", a stray continuation byte.
  const bad = Buffer.from([0x61, 0xff, 0xfe, 0x62, 0xc3, 0x28, 0x80]);
  write(root, 'lib.ov', Buffer.concat([Buffer.from('//Does '), bad, Buffer.from('.\nfunction work(a, b) { return 1; }\n')]));
  const mainText = 'import lib;\nfunction f() { work(1, 2); }\n';
  const main = write(root, 'main.ov', mainText);
  const server = new Server();
  try {
    const chunks = [];
    server.proc.stdout.on('data', (d) => chunks.push(d));
    const send = (message) => server.proc.stdin.write(frame(JSON.stringify({ jsonrpc: '2.0', ...message })));
    send({ id: 1, method: 'initialize', params: { rootUri: uriOf(root), capabilities: {} } });
    send({
      method: 'textDocument/didOpen',
      params: { textDocument: { uri: uriOf(main), languageId: 'orvane', version: 1, text: mainText } },
    });
    send({
      id: 2,
      method: 'textDocument/hover',
      params: { textDocument: { uri: uriOf(main) }, position: { line: 1, character: mainText.split('\n')[1].indexOf('work') + 1 } },
    });
    // Every message decoded strictly: a byte that is not UTF-8 throws.
    const messages = () => parseFrames(Buffer.concat(chunks)).messages;
    await waitForOutput(() => messages(), (all) => all.some((m) => m.id === 2), 'the hover');
    const hover = messages().find((m) => m.id === 2);
    assert.deepStrictEqual(hover.result, {
      contents: {
        kind: 'markdown',
        value: '@global\n\n```orvane\nfunction work(a, b): int\n```\n\n```\nDoes a\uFFFD\uFFFDb\uFFFD(\uFFFD.\n```',
      },
    });
  } finally {
    await server.dispose();
  }
});

test('a member of a variable whose class only inference knows: the same answers fresh, after a hover on the variable, and after an edit', async () => {
  const root = tempFolder();
  const bankText = [
    'module bank {',
    '    class Account {',
    '    public:',
    '        // Puts money in.',
    '        function deposit(amount) {}',
    '    }',
    '    function open() {',
    '        return new bank::Account();',
    '    }',
    '}',
    '',
  ].join('\n');
  const bank = write(root, 'bank.ov', bankText);
  const mainText = 'import bank;\n\nfunction pay() {\n    var acc = bank::open();\n    acc.deposit(250);\n}\n';
  const main = write(root, 'main.ov', mainText);

  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  await s.open(uriOf(main), mainText);
  const textDocument = { uri: uriOf(main) };
  const line = mainText.split('\n')[4];
  const onMember = { textDocument, position: { line: 4, character: line.indexOf('deposit') + 2 } };
  const card = {
    contents: { kind: 'markdown', value: '@member\n\n```orvane\nfunction bank::Account.deposit(amount)\n```\n\n```\n Puts money in.\n```' },
  };
  const at = bankText.split('\n')[4].indexOf('deposit');
  const place = [{ uri: uriOf(bank), range: range(4, at, 4, at + 'deposit'.length) }];
  const both = async (when) => {
    assert.deepEqual(await s.request(HoverRequest.type, onMember), card, `hover ${when}`);
    assert.deepEqual(await s.request(DefinitionRequest.type, onMember), place, `definition ${when}`);
  };

  await both('in a fresh server');
  const onVariable = { textDocument, position: { line: 4, character: line.indexOf('acc') + 1 } };
  assert.deepEqual(await s.request(HoverRequest.type, onVariable), {
    contents: { kind: 'markdown', value: '@local\n\n```orvane\nvar acc: bank::Account\n```' },
  });
  await both('after a hover on the variable');
  await s.change(uriOf(main), mainText);
  await both('after an edit');
  await s.close();
});

test('a member at the end of a chain, after "this." and with an owner nobody knows: hover and definition agree', async () => {
  const root = tempFolder();
  const libText = [
    'class Engine {',
    '    var power = 1;',
    '    function start() {}',
    '}',
    'class Car {',
    '    var engine = new Engine();',
    '}',
    '',
  ].join('\n');
  const lib = write(root, 'cars.ov', libText);
  const mainText = [
    'import cars;',
    'class Garage {',
    '    var car = new Car();',
    '    function Garage(car) {',
    '        this.car.engine.power = 2;',
    '    }',
    '}',
    'class Loan {',
    '    var item;',
    '}',
    'function drive() {',
    '    var car = new Car();',
    '    car.engine.start();',
    '    var loan = new Loan();',
    '    loan.item.describe();',
    '}',
    '',
  ].join('\n');
  const main = write(root, 'main.ov', mainText);

  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  await s.open(uriOf(main), mainText);
  const textDocument = { uri: uriOf(main) };
  const lines = mainText.split('\n');
  const at = (line, word) => ({ textDocument, position: { line, character: lines[line].lastIndexOf(word) + 1 } });
  const declared = (line, word) => declaredIn(uriOf(lib), libText, line, word);

  const cases = [
    { what: 'this.car.engine.power', where: at(4, 'power'), card: card('member', 'var Engine.power'), places: declared(1, 'power') },
    { what: 'car.engine.start()', where: at(12, 'start'), card: card('member', 'function Engine.start()'), places: declared(2, 'start') },
    { what: 'this.car, not the parameter', where: at(4, '.car') , card: card('member', 'var Garage.car: Car'),
      places: [{ uri: uriOf(main), range: range(2, 8, 2, 11) }] },
    { what: 'loan.item.describe()', where: at(14, 'describe'), card: null, places: [] },
  ];
  for (const c of cases) {
    assert.deepEqual(await s.request(HoverRequest.type, c.where), c.card, `hover on ${c.what}`);
    assert.deepEqual(await s.request(DefinitionRequest.type, c.where), c.places, `definition on ${c.what}`);
  }
  await s.close();
});

test('through calls, a module\'s variable and a bracket in a string, hover, definition and completion agree; a call written M::f( takes module M\'s result', async () => {
  const root = tempFolder();
  const text = [
    'class Engine { var power = 1; function maker() { return new Maker(); } }',
    'class Maker { var name = "x"; }',
    'class Train { var engine = new Engine(); function lead() { return this.engine; } }',
    'module clock {',
    '    class Tick { var minute = 0; function later(n) { return new Tick(); } }',
    '    function parse(s) { return new Tick(); }',
    '    function open() { return new Tick(); }',
    '}',
    'module timetable {',
    '    class Halt { var platform = 1; }',
    '    function open(n) { return new Halt(); }',
    '}',
    'function go() {',
    '    var t = new Train();',
    '    print t.lead().power;',
    '    print t.engine.maker().name;',
    '    print clock::parse("07:15").later(5).minute;',
    '    print (t.engine).power;',
    '    var h = timetable::open("P");',
    '    h.platform = 2;',
    '}',
    'class Bin { var row = 0; }',
    'class Shelf { function find(name) { return new Bin(); } }',
    'module stock { var central = new Bin(); }',
    'class Item { var quantity = 0; function restock(n) { return this; } }',
    'class House { function lookup(name) { return new Item(); } }',
    'class Aa { var xa = 1; }',
    'class Bb { var yb = 2; }',
    'function make(n) { if (n) { return new Aa(); } return new Bb(); }',
    'function count() {',
    '    var s = new Shelf();',
    '    print s.find("a(").row;',
    '    print stock::central.row;',
    '    var house = new House();',
    '    print house.lookup("x").restock(2).quantity;',
    '    print make(1).yb;',
    '}',
    '',
  ].join('\n');
  const main = write(root, 'main.ov', text);
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  await s.open(uriOf(main), text);
  const textDocument = { uri: uriOf(main) };
  const lines = text.split('\n');
  const at = (line, word) => ({ line, character: lines[line].lastIndexOf(word) + 1 });
  const declared = (line, word) => declaredIn(uriOf(main), text, line, word);
  const labels = async (position, context) => {
    const list = await s.request(CompletionRequest.type, { textDocument, position, context });
    return (Array.isArray(list) ? list : list.items).map((item) => item.label);
  };

  const chains = [
    { what: 't.lead().power', where: at(14, 'power'), card: card('member', 'var Engine.power'), places: declared(0, 'power') },
    { what: 't.engine.maker().name', where: at(15, 'name'), card: card('member', 'var Maker.name'), places: declared(1, 'name') },
    { what: 'clock::parse("07:15").later(5).minute', where: at(16, 'minute'), card: card('member', 'var clock::Tick.minute'),
      places: declared(4, 'minute') },
    { what: '(t.engine).power, which nothing types', where: at(17, 'power'), card: null, places: [] },
    { what: 's.find("a(").row', where: at(31, 'row'), card: card('member', 'var Bin.row'), places: declared(21, 'row') },
    { what: 'stock::central.row', where: at(32, 'row'), card: card('member', 'var Bin.row'), places: declared(21, 'row') },
    { what: 'stock::central', where: at(32, 'central'), card: card('member', 'var stock::central: Bin'),
      places: declared(23, 'central') },
    { what: 'house.lookup("x").restock(2).quantity', where: at(34, 'quantity'), card: card('member', 'var Item.quantity'),
      places: declared(24, 'quantity') },
    { what: 'restock, which returns this', where: at(34, 'restock'), card: card('member', 'function Item.restock(n): Item'),
      places: declared(24, 'restock') },
    { what: 'make(1).yb', where: at(35, 'yb'), card: card('member', 'var Bb.yb'), places: declared(27, 'yb') },
  ];
  for (const c of chains) {
    assert.deepEqual(await s.request(HoverRequest.type, { textDocument, position: c.where }), c.card, `hover on ${c.what}`);
    assert.deepEqual(await s.request(DefinitionRequest.type, { textDocument, position: c.where }), c.places,
      `definition on ${c.what}`);
    // A method is listed with its parameters.
    const listed = (await labels(c.where, invoked)).map((label) => label.replace(/\(.*$/, ''));
    const member = lines[c.where.line].slice(c.where.character - 1).match(/^\w+/)[0];
    assert.equal(listed.includes(member), c.card !== null, `completion on ${c.what}: ${listed}`);
  }

  assert.deepEqual(await s.request(HoverRequest.type, { textDocument, position: at(18, ' h') }),
    card('local', 'var h: timetable::Halt'));
  assert.deepEqual(await s.request(HoverRequest.type, { textDocument, position: at(18, 'open') }),
    card('member', 'function timetable::open(n): timetable::Halt'));
  assert.deepEqual(await labels({ line: 19, character: 6 }, triggeredBy('.')), ['platform']);
  for (const line of [31, 32]) {
    const dot = { line, character: lines[line].lastIndexOf('.') + 1 };
    assert.deepEqual(await labels(dot, triggeredBy('.')), ['row'], `completion after ${lines[line].slice(0, dot.character)}`);
  }
  await s.close();
});

test('a name outside ASCII answers the same from its first letter to its last', async () => {
  const root = tempFolder();
  const text = 'var größe = 1;\nfunction übersetze(wort) { return größe; }\nvar 書名;\n';
  const file = write(root, 'words.ov', text);
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  await s.open(uriOf(file), text);
  const textDocument = { uri: uriOf(file) };
  const lines = text.split('\n');
  for (const [line, name] of [[0, 'größe'], [1, 'übersetze'], [2, '書名'], [1, 'größe']]) {
    const first = lines[line].indexOf(name);
    const at = (character) => ({ textDocument, position: { line, character } });
    const card = await s.request(HoverRequest.type, at(first));
    assert.notEqual(card, null, `hover on the first letter of ${name} on line ${line}`);
    assert.ok(card.contents.value.includes(name), `the card of ${name}: ${card.contents.value}`);
    for (let character = first + 1; character <= first + name.length; ++character)
      assert.deepEqual(await s.request(HoverRequest.type, at(character)), card, `hover at ${line}:${character}`);
  }
  const use = lines[1].lastIndexOf('größe');
  assert.deepEqual(await s.request(DefinitionRequest.type, { textDocument, position: { line: 1, character: use } }),
    [{ uri: uriOf(file), range: range(0, 4, 0, 9) }]);
  await s.close();
});

test('a CR LF document: definition and diagnostic ranges are those of the same text with LF', async () => {
  const root = tempFolder();
  const lf = 'class Shape\n{\n}\nvar s = new Shape();\nclass Box\nwrong\n{\n}\n';
  const crlf = lf.replaceAll('\n', '\r\n');
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  const answers = async (name, text) => {
    const uri = uriOf(write(root, name, text));
    const published = await s.open(uri, text);
    const at = { textDocument: { uri }, position: { line: 3, character: lf.split('\n')[3].indexOf('Shape') } };
    return { diagnostics: published.diagnostics, definition: await s.request(DefinitionRequest.type, at), uri };
  };
  const withLf = await answers('lf.ov', lf);
  const withCrLf = await answers('crlf.ov', crlf);
  assert.deepEqual(withLf.definition, [{ uri: withLf.uri, range: range(0, 6, 0, 11) }]);
  assert.deepEqual(withCrLf.definition, [{ uri: withCrLf.uri, range: range(0, 6, 0, 11) }]);
  // The word that stands where "{" should, alone on its line.
  const missing = { source: 'ovls', severity: 1, range: range(5, 0, 5, 5), message: "missing '{'" };
  assert.deepEqual(withLf.diagnostics, [missing]);
  assert.deepEqual(withCrLf.diagnostics, [missing]);
  await s.close();
});
