// The built-in modules and global functions through the LSP client library
// an editor uses: a module's functions after "Module::", the card of a
// global function, variables typed from what a module function returns, and
// module classes after "new " with the import they need. Then a script
// module: its own names inside it, its classes after "new " inside it and
// where it is imported, the cards of its class's members, and a variable
// its code gives its own class.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { CompletionRequest, DefinitionRequest, HoverRequest } from 'vscode-languageserver-protocol/node';
import {
  NOTHING, SNIPPET_CLIENT, cleanUp, completeAt as complete, fence, functionItem, hoverAt as hover,
  invoked, newItem, opened, range, session, tempFolder, triggeredBy, uriOf, write,
} from './lsp-session.mjs';

afterEach(cleanUp);

const afterDot = triggeredBy('.');
const afterColons = triggeredBy(':');

test('"math::" offers the module\'s functions in declaration order, both forms of rand', async () => {
  const result = await complete('function f() {\n    var a = math::^\n}\n', afterColons);
  assert.deepEqual(result.map((i) => i.label), [
    'rand()', 'rand(begin,end)', 'abs(v)', 'pow(v1,v2)', 'max(v1,v2)', 'min(v1,v2)', 'sqrt(v)',
    'cbrt(v)', 'sin(v)', 'cos(v)', 'tan(v)', 'asin(v)', 'acos(v)', 'atan(v)',
  ]);
  assert.deepEqual(result.slice(0, 2), [
    functionItem(0, 'rand()', 'rand()', 'Get a random float in the range [0.0, 1.0).', 'var a = math::rand();'),
    functionItem(1, 'rand(begin,end)', 'rand(${1:begin},${2:end})',
      'Get a random integer in the range [begin, end].', 'var a = math::rand(100,200);'),
  ]);
  assert.deepEqual(result[13], functionItem(13, 'atan(v)', 'atan(${1:v})',
    'Arctangent of v, returns a value in radians.', 'var a = math::atan(1.0) * 180 / math::PI;'));
});

test('after "Module::" the creatable classes follow the functions, inserted by their short names', async () => {
  const result = await complete('import lib/x;\nvar z = new zip::^\n', afterColons);
  assert.deepEqual(result, [
    newItem(0, 'new zip::ZipFile()', 'ZipFile()', 'Zip archive for reading/creating compressed files.',
      'var zipFile = new zip::ZipFile()', 1, ['lib/zip']),
  ]);
  const logger = await complete('function f() {\n    logger::^\n}\n', afterColons);
  assert.deepEqual(logger.map((i) => [i.label, i.insertText]), [
    ['getLogger()', 'getLogger()'],
    ['getLogger(logName)', 'getLogger(${1:logName})'],
    ['getLogger(logName,false)', 'getLogger(${1:logName},${2:false})'],
    ['setRootLoggerLevel(logLevel)', 'setRootLoggerLevel(${1:logLevel})'],
    ['setLoggerLevel(loggerName,logLevel)', 'setLoggerLevel(${1:loggerName},${2:logLevel})'],
    ['addLoggerOutput(loggerOutput,formatStr)', 'addLoggerOutput(${1:loggerOutput},${2:formatStr})'],
    ['addLoggerOutput(logName,loggerOutput,formatStr)',
      'addLoggerOutput(${1:logName},${2:loggerOutput},${3:formatStr})'],
    ['new logger::LoggerOutputConsole()', 'LoggerOutputConsole()'],
    ['new logger::LoggerOutputFile(dir,fileName)', 'LoggerOutputFile(${1:dir},${2:fileName})'],
    ['new logger::LoggerOutputFile(dir,fileName,fileNameRule)',
      'LoggerOutputFile(${1:dir},${2:fileName},${3:fileNameRule})'],
  ]);
});

test('hover on a built-in global function shows its card', async () => {
  const card = async (marked) => (await hover(marked)).contents;
  const cases = [
    ['var n = strl^en("abc");\n', 'function strlen(str): int', 'Get the length of str.',
      'var len = strlen("dddaaa222")'],
    ['function f() {\n    var n = U^INT("1");\n}\n', 'function UINT(v): uint',
      'Convert a variable to an unsigned integer.', 'var i = UINT("111")'],
    ['var s = sprin^tf("%d", 1);\n', 'function sprintf(fmt, ...): string',
      'Format a string like C sprintf. Supports %d/%u/%f/%o/%s/%x/%X/%a and flags (+, \', width, .prec).',
      'var str = sprintf("%a %d...%s", "111", 22, "3333")'],
    ['var a = strspl^it("a|b", "|");\n', 'function strsplit(str, delims): Array',
      'Split str by delims, returns an Array of substrings.', 'var strArr = strsplit("111|222", "|")'],
    // No result declared; an example of two lines keeps its CR LF.
    ['CallOV^Func("Sleep", [1]);\n', 'function CallOVFunc(funcName, parmArray)',
      'Call a global function by name, with parameters put into an Array.',
      'var res = CallOVFunc("Sleep", [1000])\r\nvar root = CallOVFunc("GetRoot")'],
  ];
  for (const [marked, signature, doc, example] of cases) {
    assert.deepEqual(await card(marked), {
      kind: 'markdown',
      value: ['@global', fence(signature, 'orvane'), fence(doc), fence(example)].join('\n\n'),
    }, marked);
  }
  // The names are exact: a module function is no global one.
  assert.equal(await hover('var n = sle^ep(1);\n'), null);
});

test('hover on a built-in module and its functions: the first form, no result from the tables', async () => {
  const value = async (marked) => (await hover(marked))?.contents.value;
  assert.equal(await value('var a = math::ra^nd(1, 2);\n'), ['@member',
    fence('function math::rand()', 'orvane'), fence('Get a random float in the range [0.0, 1.0).'),
    fence('var a = math::rand();')].join('\n\n'));
  // The return table types the variable, but the card shows the record's own results: none.
  assert.equal(await value('var l = logger::getLog^ger("a");\n'), ['@member',
    fence('function logger::getLogger()', 'orvane'), fence('Get the root logger (singleton).'),
    fence('/**\nreturns the root logger (singleton).\n*/\n\nvar rootLogger = logger::getLogger()'),
  ].join('\n\n'));
  assert.equal(await value('var m = ma^th::rand();\n'), ['@global', fence('module math', 'orvane'),
    fence('math module: mathematical functions'), fence('import math')].join('\n\n'));
  // Only script modules are asked for the class of a creation.
  assert.equal(await hover('var z = new zip::Zip^File();\n'), null);
});

test('a variable takes the class the return table gives a module function', async () => {
  const members = (assigned, use = 'v') =>
    complete(`function f() {\n    var v = ${assigned};\n    ${use}.^\n}\n`, afterDot);

  // The logger module's own Logger, not the class registry's first record.
  assert.deepEqual(await members('logger::getLogger("test.log")'), [
    functionItem(0, 'debug(log)', 'debug(${1:log})', 'debug log', 'logger.debug("log text")'),
    functionItem(1, 'info(log)', 'info(${1:log})', 'info log', 'logger.info("log text")'),
    functionItem(2, 'warn(log)', 'warn(${1:log})', 'warn log', 'logger.warn("log text")'),
    functionItem(3, 'error(log)', 'error(${1:log})', 'error log', 'logger.error("log text")'),
    functionItem(4, 'fatal(log)', 'fatal(${1:log})', 'fatal log', 'logger.fatal("log text")'),
  ]);
  assert.deepEqual((await members('os::getDirList("c:/")')).map((i) => i.label),
    ['add(obj)', 'insert(index,obj)', 'size()', 'clear()', 'remove(index)', 'resize(size,initValue)']);

  // The file output of the logger module has three methods: the class
  // registry's first record, with setCheckFileNameType, is gone.
  const file = await members('new logger::LoggerOutputFile(GetRoot(), "t")');
  assert.deepEqual(file.map((i) => [i.label, i.insertText]), [
    ['setFileAppend(true)', 'setFileAppend(${1:true})'],
    ['setMaxFileSize(byteSize)', 'setMaxFileSize(${1:byteSize})'],
    ['setRenameType(type)', 'setRenameType(${1:type})'],
  ]);

  // "os::DirFile" and "net::socket_addr" name no class of the catalog.
  assert.deepEqual(await members('os::stat("c:/1.txt")'), NOTHING);
  assert.deepEqual(await members('net::getsockname(s)'), NOTHING);
  // A redis client is known, but smembers has no row in the return tables.
  const client = 'new redis::Client();\n    var array = v.smembers("k")';
  assert.equal((await members(client)).length, 66);
  assert.deepEqual(await members(client, 'array'), NOTHING);
});

test('"new " offers the creatable module classes under their qualified names', async () => {
  assert.deepEqual(await complete('import lib/x;\nvar z = new zip^\n', invoked), [
    newItem(0, 'new zip::ZipFile()', 'zip::ZipFile()', 'Zip archive for reading/creating compressed files.',
      'var zipFile = new zip::ZipFile()', 1, ['lib/zip']),
  ]);
  // The logger module's records: Logger cannot be created, and none needs an import.
  assert.deepEqual(await complete('var o = new log^\n', invoked), [
    newItem(0, 'new logger::LoggerOutputConsole()', 'logger::LoggerOutputConsole()',
      'LoggerOutputConsole', 'var consoleLogger = new logger::LoggerOutputConsole()'),
    newItem(1, 'new logger::LoggerOutputFile(dir,fileName)', 'logger::LoggerOutputFile(${1:dir},${2:fileName})',
      'LoggerOutputFile',
      'var fileLogger = new logger::LoggerOutputFile(GetRoot(),"testlog")\r\n' +
      'var fileLogger = new logger::LoggerOutputFile(null,"testlog")'),
    newItem(2, 'new logger::LoggerOutputFile(dir,fileName,fileNameRule)',
      'logger::LoggerOutputFile(${1:dir},${2:fileName},${3:fileNameRule})', 'LoggerOutputFile',
      'var fileLogger = new logger::LoggerOutputFile(GetRoot(),"testlog","%Y-%m-%d")'),
  ]);
});

test('a script module: its own names inside it, its classes after "new " written as they are there', async () => {
  const root = tempFolder();
  const pricingText = [
    'module pricing {',
    '    class Quote {',
    '        var net = 0;',
    '        function Quote(n) {}',
    '    }',
    '    function make(item) { return new Quote(1); }',
    '    function twice(item) { var q = make(item); return q; }',
    '}',
    'class Quote { var net = 1; }',
    'function make(item) { return new Quote(); }',
    '',
  ].join('\n');
  const userText = 'import pricing;\nfunction main() {\n    var p = pricing::make(1);\n    print p.net;\n' +
    '    var x = new pri\n}\n';
  const pricing = { uri: uriOf(write(root, 'pricing.ov', pricingText)) };
  const user = { uri: uriOf(write(root, 'user.ov', userText)) };
  const s = session();
  await s.initialize({ rootUri: uriOf(root), capabilities: SNIPPET_CLIENT });
  await s.open(pricing.uri, pricingText);
  await s.open(user.uri, userText);
  // The first `word` on `line` of `text`: the cursor inside it, and its range.
  const find = (text, line, word) => {
    const column = text.split('\n')[line].indexOf(word);
    return { inside: { line, character: column + 1 }, end: { line, character: column + word.length },
      range: range(line, column, line, column + word.length) };
  };
  const ask = (type, textDocument, position) => s.request(type, { textDocument, position });

  // Inside the module its class and its function, not those outside it.
  const quote = find(pricingText, 5, 'Quote');
  assert.deepEqual(await ask(HoverRequest.type, pricing, quote.inside),
    { contents: { kind: 'markdown', value: `@member\n\n${fence('class pricing::Quote', 'orvane')}` } });
  assert.deepEqual(await ask(DefinitionRequest.type, pricing, quote.inside),
    [{ uri: pricing.uri, range: find(pricingText, 1, 'Quote').range }]);
  assert.deepEqual(await ask(DefinitionRequest.type, pricing, find(pricingText, 6, 'make').inside),
    [{ uri: pricing.uri, range: find(pricingText, 5, 'make').range }]);

  // After "new ", labelled with the module everywhere: where the module is
  // imported, inserted with it; inside it, by the short name, which hides the
  // class of that name outside it.
  const created = async (textDocument, position) =>
    (await s.request(CompletionRequest.type, { textDocument, position, context: invoked }))
      .map((item) => [item.label, item.insertText]);
  assert.deepEqual(await created(user, find(userText, 4, 'pri').end),
    [['new pricing::Quote(n)', 'pricing::Quote(${1:n})']]);
  assert.deepEqual(await created(pricing, find(pricingText, 5, 'new Qu').end),
    [['new pricing::Quote(n)', 'Quote(${1:n})']]);

  // A member of the module's class: its card names the class with the module.
  assert.deepEqual(await ask(HoverRequest.type, user, find(userText, 3, 'net').inside),
    { contents: { kind: 'markdown', value: `@member\n\n${fence('var pricing::Quote.net', 'orvane')}` } });
  await s.close();
});

test('inside a script module a variable given its own class: the three features find that class', async () => {
  const { s, textDocument, position } = await opened([
    'module pricing {',
    '    class Quote { var net = 0; }',
    '    function f() {',
    '        var stock = new Quote();',
    '        return stock.^net;',
    '    }',
    '}',
    'class Quote { var gross = 0; var net = 1; }',
    '',
  ].join('\n'));
  const onNet = { textDocument, position: { line: position.line, character: position.character + 1 } };
  assert.deepEqual(await s.request(HoverRequest.type, onNet),
    { contents: { kind: 'markdown', value: `@member\n\n${fence('var pricing::Quote.net', 'orvane')}` } });
  assert.deepEqual(await s.request(DefinitionRequest.type, onNet), [{ uri: textDocument.uri, range: range(1, 22, 1, 25) }]);
  const listed = await s.request(CompletionRequest.type, { textDocument, position, context: afterDot });
  assert.deepEqual((Array.isArray(listed) ? listed : listed.items).map((item) => item.label), ['net']);
  await s.close();
});

test('inside a script module a class name written outside it is the class outside it', async () => {
  const use = '  function f() { print g.gross; var h = new House(); print h.part.gross; print mk().gross; } }';
  const { s, textDocument, position } = await opened([
    'class Quote { var gross = 0; }  var g = new Quote();',
    'class House { var part = new Quote(); }  function mk() { return new Quote(); }',
    'module pricing { class Quote { var net = 0; }',
    use.replace('mk().', 'mk().^'),
    '',
  ].join('\n'));
  const card = { contents: { kind: 'markdown', value: `@member\n\n${fence('var Quote.gross', 'orvane')}` } };
  for (const receiver of ['g.', 'h.part.', 'mk().']) {
    const onGross = { textDocument, position: { line: 3, character: use.indexOf(receiver) + receiver.length + 1 } };
    assert.deepEqual(await s.request(HoverRequest.type, onGross), card, receiver);
    assert.deepEqual(await s.request(DefinitionRequest.type, onGross),
      [{ uri: textDocument.uri, range: range(0, 18, 0, 23) }], receiver);
  }
  const listed = await s.request(CompletionRequest.type, { textDocument, position, context: afterDot });
  assert.deepEqual((Array.isArray(listed) ? listed : listed.items).map((item) => item.label), ['gross']);
  await s.close();
});
