// Writes the recorded sessions of the replay, and the files they name, into
// one work folder:
//
//   ws/          the workspace of the LSP sessions: units importing each
//                other (in a chain that closes into a cycle), a module of
//                shapes, a report in CR LF lines, a file with a non-ASCII
//                name, a broken file, an empty one, one with a byte-order
//                mark; two units are only on disk, reached through imports
//   home/        the interpreter's home folder given to ovls (lib/, ext/)
//   debug/NAME/  the script and scenario of each debug session
//   sessions/    *.lsp: framed messages fed to ovls on standard input;
//                *.dap: framed requests that dap-driver.mjs sends to ovdebug
//                one at a time ("Replay-Await" headers: see there)
//
// Usage: node generate.mjs WORK [SEED [PORT]]. The same folder, seed and
// port give the same bytes: every choice comes from a generator seeded here,
// and the folder's path and the port are all of the machine in the sessions.
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [workArg, seedArg = '31', portArg = '29031'] = process.argv.slice(2);
if (!workArg) {
  process.stderr.write('usage: node generate.mjs WORK [SEED [PORT]]\n');
  process.exit(2);
}
// The interpreter's port in the session that starts it in the editor's
// terminal: the adapter's request to the editor names it.
const PORT = Number(portArg);
const WORK = path.resolve(workArg);
const WS = path.join(WORK, 'ws');
const HOME = path.join(WORK, 'home');
const DEBUG = path.join(WORK, 'debug');
const SESSIONS = path.join(WORK, 'sessions');

// mulberry32: small, fast, and the same on every platform.
function makeRandom(seed) {
  let a = seed >>> 0;
  const next = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return {
    next,
    int: (n) => Math.floor(next() * n),
    pick: (list) => list[Math.floor(next() * list.length)],
    chance: (p) => next() < p,
    // Fisher-Yates, so that the order depends on nothing but the seed.
    shuffle: (list) => {
      const out = [...list];
      for (let i = out.length - 1; i > 0; i--) {
        const j = Math.floor(next() * (i + 1));
        [out[i], out[j]] = [out[j], out[i]];
      }
      return out;
    },
  };
}

function write(file, text) {
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, text);
}

function frame(json) {
  const body = Buffer.from(json, 'utf8');
  return Buffer.concat([Buffer.from(`Content-Length: ${body.length}\r\n\r\n`, 'ascii'), body]);
}

// ---------------------------------------------------------------- sources

const UNITS = 18; // u00..u17; the last two stay on disk, never opened
const OPENED_UNITS = 16;
const pad = (n) => String(n).padStart(2, '0');

// One unit: a class, a module with a class, globals, and functions whose
// locals hold instances of this unit's and the imported unit's classes.
// `variant` adds declarations, so that a whole-text change means something.
function unitLines(n, variant) {
  const next = (n + 1) % UNITS;
  const other = (n * 7 + 3) % UNITS;
  const lines = [
    `// Unit ${n}: items and their tools. Größe · 漢字 · 😀`,
    `import u${pad(next)};`,
    `import u${pad(other)};`,
    'import shapes;',
    n % 3 === 0 ? 'import lib/text/format;' : 'import lib/net/http;',
    n % 4 === 0 ? 'import OVSocket.code;' : '',
    '',
    `const LIMIT_${n} = ${10 + n};`,
    `var counter${n} = 0, names${n} = ["a", "b", 'c'];`,
    '',
    '/**',
    ` * An item of unit ${n}: a name and a size.`,
    ' */',
    `class Item${n} extends geo::Shape {`,
    'public:',
    `    var label = "item ${n} é";`,
    '    var size = 0;',
    `    function Item${n}(label) {`,
    '        this.label = label;',
    '    }',
    '    // The label and the size as one line.',
    '    function describe() {',
    '        return this.label + ": " + this.size;',
    '    }',
    '    virtual function weight();',
    'private:',
    '    var secret = null;',
    '}',
    '',
    `module tools${n} {`,
    `    const SCALE = ${n + 2};`,
    '    class Helper {',
    '    public:',
    '        var note = "hélène";',
    '        function scaled(x) {',
    '            return x * SCALE;',
    '        }',
    '    }',
    '    function make() {',
    '        return new Helper();',
    '    }',
    '}',
    '',
    `// Sums the list and scales it; unit ${n}.`,
    `function compute${n}(list, limit) {`,
    '    var total = 0;',
    `    var helper = new tools${n}::Helper();`,
    `    var item = new Item${n}("x");`,
    `    var other = new Item${next}("y");`,
    '    for (var i = 0; i < limit; i++) {',
    '        total = total + helper.scaled(i);',
    '    }',
    '    foreach (k, v : list) {',
    '        total += v;',
    '    }',
    '    item.size = total;',
    '    print item.describe() + other.describe();',
    `    print tools${next}::make().scaled(LIMIT_${n});`,
    n % 3 === 0 ? '    print padRight(item.label, 12);' : '    print item.area();',
    `    counter${n}++;`,
    '    return total;',
    '}',
  ];
  if (variant > 0) {
    lines.push(
      '',
      `class Extra${n}_${variant} extends Item${n} {`,
      'public:',
      '    var depth = 1;',
      '    function weight() {',
      `        return this.size * ${variant} + compute${n}([1, 2], 3);`,
      '    }',
      '}',
    );
  }
  return lines.filter((line, i) => line !== '' || lines[i - 1] !== '' || i < 6);
}

const SHAPES = [
  '// Shapes that know their area.',
  'module geo {',
  '    const PI = 3.14159;',
  '',
  '    // The base of every shape.',
  '    class Shape {',
  '    public:',
  '        var name = "shape";',
  '        virtual function area();',
  '',
  '        // The shape\'s name and area as one line of text.',
  '        function describe() {',
  '            return this.name + ": " + this.area();',
  '        }',
  '    }',
  '',
  '    // A circle of a given radius.',
  '    class Circle extends Shape {',
  '    public:',
  '        var radius = 1;',
  '',
  '        function area() {',
  '            return PI * this.radius * this.radius;',
  '        }',
  '    }',
  '}',
  '',
  '// The sum of the areas of a list of shapes.',
  'function totalArea(shapes) {',
  '    var total = 0;',
  '    foreach (k, s : shapes) {',
  '        total = total + s.area();',
  '    }',
  '    return total;',
  '}',
];

const MAIN = [
  'import shapes;',
  'import u00;',
  'import app/report;',
  'import lib/text/format;',
  'import OVSocket.code;',
  '',
  '// Prints the areas of three circles and their sum.',
  'function main() {',
  '    var circles = new Array();',
  '    for (var i = 1; i <= 3; i++) {',
  '        var c = new geo::Circle();',
  '        c.radius = i;',
  '        circles.add(c);',
  '        print c.describe();',
  '    }',
  '    var first = new Item0("first");',
  '    print totalArea(circles) + compute0([1, 2, 3], LIMIT_0);',
  '    print padRight(first.label, 8) + tools0::make().scaled(2);',
  '    report(circles);',
  '}',
];

const REPORT = [
  '// Prints every shape with its area, in two columns (CR LF lines).',
  'import shapes;',
  'import u05;',
  'import lib/text/format;',
  '',
  'class Row {',
  'public:',
  '    var cells = new Array();',
  '    function add(text) {',
  '        cells.add(padRight(text, 12));',
  '        return this;',
  '    }',
  '}',
  '',
  'function report(list) {',
  '    var row = new Row();',
  '    foreach (k, s : list) {',
  '        row.add(s.name).add("" + s.area());',
  '    }',
  '    var item = new Item5("r");',
  '    print item.describe() + tools5::SCALE;',
  '}',
];

const UNICODE = [
  '// Ünïcödé: 漢字, émoji 😀 and 𝄞 outside the BMP.',
  'import u03;',
  '',
  'class Größe {',
  'public:',
  '    var wert = "äöü 😀";',
  '    function zeige() {',
  '        return "𝄞 " + this.wert;',
  '    }',
  '}',
  '',
  'function grüße(name) {',
  '    var g = new Größe();',
  '    var s = "😀😀 " + name + g.zeige();',
  '    var item = new Item3("ü");',
  '    print s + item.describe();',
  '    return g;',
  '}',
];

const BROKEN = [
  '// A file the parser trips over.',
  'import u01;',
  'class Half extends {',
  '    function ok() { return 1; }',
  '    var = 3;',
  '}',
  'function f( {',
  '    var x = new Item1(;',
  '    x.',
  '    return tools1::',
  '}',
  'résumé = report;',
];

const LIB_FORMAT = [
  '// Text helpers of the interpreter\'s library.',
  '',
  '// The text followed by blanks up to the given width.',
  'function padRight(text, width) {',
  '    var out = text;',
  '    while (out.length() < width) {',
  '        out = out + " ";',
  '    }',
  '    return out;',
  '}',
];

const LIB_HTTP = [
  '// A small HTTP client.',
  'module http {',
  '    class Request {',
  '    public:',
  '        var url = "";',
  '        function send() { return 200; }',
  '    }',
  '    function get(url) {',
  '        var r = new Request();',
  '        r.url = url;',
  '        return r.send();',
  '    }',
  '}',
];

// ------------------------------------------------------------- documents

// An open document as the client holds it: its lines (without their ends)
// and the line end it uses.
class Doc {
  constructor(rel, text, eol = '\n') {
    this.rel = rel;
    this.file = path.join(WS, rel);
    this.uri = pathToFileURL(this.file).href;
    this.eol = eol;
    this.version = 1;
    this.setText(text);
  }

  setText(text) {
    this.text = text;
  }

  get lines() {
    return this.text.split('\n').map((l) => (l.endsWith('\r') ? l.slice(0, -1) : l));
  }

  // The offset (UTF-16) of a position; the character is clamped to the line.
  offset(line, character) {
    const raw = this.text.split('\n');
    let at = 0;
    for (let i = 0; i < line; i++) at += raw[i].length + 1;
    return at + Math.min(character, this.lines[line].length);
  }

  apply(range, text) {
    const from = this.offset(range.start.line, range.start.character);
    const to = this.offset(range.end.line, range.end.character);
    this.text = this.text.slice(0, from) + text + this.text.slice(to);
  }
}

function pos(line, character) {
  return { line, character };
}

const KEYWORDS = new Set(['var', 'const', 'function', 'return', 'class', 'module', 'import', 'public', 'private', 'extends', 'virtual', 'new', 'for', 'foreach', 'if', 'print', 'this', 'null']);

// The places worth asking about: on, inside and right after each word, and
// right after each "." and "::".
function interestingPositions(doc) {
  const words = [];
  const dots = [];
  const colons = [];
  doc.lines.forEach((line, i) => {
    for (const m of line.matchAll(/[A-Za-z_\u00c0-\uffff][A-Za-z0-9_\u00c0-\uffff]*/g)) {
      if (KEYWORDS.has(m[0])) continue;
      const len = m[0].length;
      words.push(pos(i, m.index), pos(i, m.index + (len >> 1)), pos(i, m.index + len));
    }
    for (const m of line.matchAll(/\.(?=[A-Za-z_]|$|\s)/g)) dots.push(pos(i, m.index + 1));
    for (const m of line.matchAll(/::/g)) colons.push(pos(i, m.index + 2));
  });
  return { words, dots, colons };
}

// ------------------------------------------------------------ LSP sessions

class LspSession {
  constructor(rnd) {
    this.rnd = rnd;
    this.parts = [];
    this.id = 0;
    this.requests = 0;
  }

  raw(bytes) {
    this.parts.push(bytes);
  }

  send(message) {
    this.raw(frame(JSON.stringify({ jsonrpc: '2.0', ...message })));
  }

  request(method, params) {
    this.requests++;
    const message = { id: ++this.id, method };
    if (params !== undefined) message.params = params;
    this.send(message);
  }

  notify(method, params) {
    this.send({ method, params });
  }

  open(doc) {
    this.notify('textDocument/didOpen', {
      textDocument: { uri: doc.uri, languageId: 'orvane', version: doc.version, text: doc.text },
    });
  }

  // One didChange of ranged changes, applied in order as the server does.
  change(doc, edits) {
    const contentChanges = edits.map(({ range, text }) => {
      const change = { range, text };
      // Some clients send the deprecated length too; the server ignores it.
      if (this.rnd.chance(0.3)) change.rangeLength = doc.offset(range.end.line, range.end.character) - doc.offset(range.start.line, range.start.character);
      doc.apply(range, text);
      return change;
    });
    this.notify('textDocument/didChange', {
      textDocument: { uri: doc.uri, version: ++doc.version },
      contentChanges,
    });
  }

  replaceAll(doc, text) {
    doc.setText(text);
    this.notify('textDocument/didChange', {
      textDocument: { uri: doc.uri, version: ++doc.version },
      contentChanges: [{ text }],
    });
  }

  at(doc, position) {
    return { textDocument: { uri: doc.uri }, position };
  }

  // Hover, definition and completion at many places of `doc`, `cursor`
  // (where the last edit ended) first, then formatting.
  queries(doc, cursor, count = 5) {
    const { words, dots, colons } = interestingPositions(doc);
    const places = [cursor];
    for (let i = 0; i < count && words.length; i++) places.push(this.rnd.pick(words));
    for (const p of places) this.request('textDocument/hover', this.at(doc, p));
    for (const p of places) this.request('textDocument/definition', this.at(doc, p));
    for (const p of places.slice(0, 4)) {
      this.request('textDocument/completion', { ...this.at(doc, p), context: { triggerKind: 1 } });
    }
    if (dots.length) {
      const p = this.rnd.pick(dots);
      this.request('textDocument/completion', {
        ...this.at(doc, p),
        context: { triggerKind: 2, triggerCharacter: '.' },
      });
    }
    if (colons.length) {
      const p = this.rnd.pick(colons);
      this.request('textDocument/completion', {
        ...this.at(doc, p),
        context: { triggerKind: 2, triggerCharacter: ':' },
      });
    }
    const options = this.rnd.pick([
      { tabSize: 4, insertSpaces: true },
      { tabSize: 2, insertSpaces: true },
      { tabSize: 8, insertSpaces: false },
    ]);
    this.request('textDocument/formatting', { textDocument: { uri: doc.uri }, options });
  }

  bytes() {
    return Buffer.concat(this.parts);
  }
}

function makeDocs() {
  const docs = [];
  const crlf = (lines) => lines.join('\r\n') + '\r\n';
  const lf = (lines) => lines.join('\n') + '\n';
  for (let n = 0; n < OPENED_UNITS; n++) docs.push(new Doc(`u${pad(n)}.ov`, lf(unitLines(n, 0))));
  docs.push(new Doc('shapes.ov', lf(SHAPES)));
  docs.push(new Doc('main.ov', lf(MAIN)));
  docs.push(new Doc('app/report.ov', crlf(REPORT), '\r\n'));
  docs.push(new Doc('app/ünïcode.ov', lf(UNICODE)));
  docs.push(new Doc('broken.ov', lf(BROKEN)));
  docs.push(new Doc('empty.ov', ''));
  docs.push(new Doc('bom.ov', '\ufeff' + crlf(MAIN.slice(5)), '\r\n'));
  // A unit whose lines end in CR LF, so that ranged changes meet them there too.
  docs[7] = new Doc('u07.ov', crlf(unitLines(7, 0)), '\r\n');
  return docs;
}

function writeWorkspace() {
  for (const doc of makeDocs()) write(doc.file, doc.text);
  for (let n = OPENED_UNITS; n < UNITS; n++) write(path.join(WS, `u${pad(n)}.ov`), unitLines(n, 0).join('\n') + '\n');
  write(path.join(HOME, 'lib/text/format.ov'), LIB_FORMAT.join('\n') + '\n');
  write(path.join(HOME, 'lib/net/http.ov'), LIB_HTTP.join('\n') + '\n');
  write(path.join(HOME, 'ext/OVSocket/README.md'), 'A native extension library.\n');
  write(path.join(HOME, 'ext/OVJson/README.md'), 'A native extension library.\n');
}

// The line of `doc` that holds `text`, else -1.
function lineOf(doc, text) {
  return doc.lines.findIndex((l) => l.includes(text));
}

// One edit of `doc` chosen by the generator, as an editor makes it; returns
// where the cursor is after it.
function edit(session, doc, round) {
  const rnd = session.rnd;
  const lines = doc.lines;
  const eol = doc.eol;
  const unit = /^u(\d\d)\.ov$/.exec(doc.rel);
  const n = unit ? Number(unit[1]) : 0;
  const bodyLine = Math.max(0, lineOf(doc, 'var total = 0;'));
  if (lines.length < 4) {
    // An empty document: its first text comes in pieces.
    session.change(doc, [{ range: { start: pos(0, 0), end: pos(0, 0) }, text: `var v${round} = new Item0("e");${eol}v${round}.` }]);
    return pos(doc.lines.length - 1, 3 + String(round).length);
  }
  const kind = round === 0 && unit ? 'full' : rnd.pick(['member', 'module', 'insert', 'rename', 'delete', 'break', 'multi', 'unicode', 'import', 'full']);
  const insertAt = (line, text) => {
    session.change(doc, [{ range: { start: pos(line, 0), end: pos(line, 0) }, text }]);
  };
  switch (kind) {
    case 'member': {
      // Typing "item." then the member, as a user does.
      const line = bodyLine + 1;
      insertAt(line, `    item.${eol}`);
      session.queries(doc, pos(line, 9), 2);
      session.change(doc, [{ range: { start: pos(line, 9), end: pos(line, 9) }, text: 'describe();' }]);
      return pos(line, 12);
    }
    case 'module': {
      const line = bodyLine + 1;
      const text = `    tools${n}::`;
      insertAt(line, text + eol);
      session.queries(doc, pos(line, text.length), 2);
      session.change(doc, [{ range: { start: pos(line, text.length), end: pos(line, text.length) }, text: 'make();' }]);
      return pos(line, text.length + 3);
    }
    case 'insert': {
      const line = bodyLine + 1 + rnd.int(3);
      insertAt(line, `    var extra${round} = helper.scaled(${round}) + LIMIT_${n};${eol}`);
      return pos(line, 10);
    }
    case 'rename': {
      const line = lines.findIndex((l, i) => i > bodyLine && /\btotal\b/.test(l));
      if (line < 0) return pos(0, 0);
      const col = lines[line].search(/\btotal\b/);
      session.change(doc, [{ range: { start: pos(line, col), end: pos(line, col + 5) }, text: `sum${round}` }]);
      return pos(line, col + 2);
    }
    case 'delete': {
      const line = Math.min(lines.length - 2, 8 + rnd.int(Math.max(1, lines.length - 10)));
      session.change(doc, [{ range: { start: pos(line, 0), end: pos(line + 1, 0) }, text: '' }]);
      return pos(line, 0);
    }
    case 'break': {
      // An unclosed call and brace, mended by the next change of the kind.
      const line = bodyLine + 1;
      insertAt(line, `    if (total > helper.scaled(${eol}`);
      session.queries(doc, pos(line, 26), 1);
      session.change(doc, [{ range: { start: pos(line, 26), end: pos(line, 26) }, text: '1)) { total = 0; }' }]);
      return pos(line, 30);
    }
    case 'multi': {
      // Two changes in one message: the second's positions count in the
      // text the first left.
      const last = lines.length - 1;
      session.change(doc, [
        { range: { start: pos(last, 0), end: pos(last, 0) }, text: `// appended ${round}${eol}function late${round}() { return ${n}; }${eol}` },
        { range: { start: pos(0, 0), end: pos(0, 2) }, text: '//' + '='.repeat(1 + rnd.int(3)) },
      ]);
      return pos(last + 1, 12);
    }
    case 'unicode': {
      const line = bodyLine + 1;
      const text = `    var s${round} = "Größe 😀 漢字 𝄞" + item.label;`;
      insertAt(line, text + eol);
      // Replace the emoji (two UTF-16 units) inside the string.
      const col = text.indexOf('😀');
      session.change(doc, [{ range: { start: pos(line, col), end: pos(line, col + 2) }, text: 'ß😀ß' }]);
      return pos(line, text.length + 2);
    }
    case 'import': {
      const line = lines.findIndex((l) => l.startsWith('import u'));
      if (line < 0) return pos(0, 0);
      const target = rnd.int(UNITS);
      session.change(doc, [{ range: { start: pos(line, 7), end: pos(line, lines[line].length - 1) }, text: `u${pad(target)}` }]);
      return pos(line, 9);
    }
    default: {
      const eolJoin = (ls) => ls.join(eol) + eol;
      const text = unit ? eolJoin(unitLines(n, round + 1)) : doc.text + `${eol}function whole${round}() { return ${round}; }${eol}`;
      session.replaceAll(doc, text);
      return pos(rnd.int(doc.lines.length), 4);
    }
  }
}

function initializeParams({ snippets, rootUri }) {
  const params = {
    processId: null,
    clientInfo: { name: 'replay' },
    capabilities: {
      textDocument: {
        hover: { contentFormat: ['markdown', 'plaintext'] },
        completion: { completionItem: { snippetSupport: snippets } },
      },
    },
  };
  if (rootUri) params.rootUri = pathToFileURL(WS).href;
  else params.rootPath = WS;
  params.workspaceFolders = [{ uri: pathToFileURL(WS).href, name: 'ws' }];
  return params;
}

// Every document opened, then `rounds` edits of each in a shuffled order,
// each followed by the requests; after each edit also a few requests in a
// document that imports the edited one.
function editingSession(seed, { snippets, rootUri, rounds }) {
  const session = new LspSession(makeRandom(seed));
  const rnd = session.rnd;
  session.request('initialize', initializeParams({ snippets, rootUri }));
  session.notify('initialized', {});
  const docs = makeDocs();
  const order = rnd.shuffle(docs);
  for (const doc of order) {
    session.open(doc);
    session.queries(doc, pos(0, 0), 2);
  }
  const units = docs.filter((d) => /^u\d\d\.ov$/.test(d.rel));
  for (let round = 0; round < rounds; round++) {
    for (const doc of rnd.shuffle(docs)) {
      const cursor = edit(session, doc, round);
      session.queries(doc, cursor);
      const importer = rnd.pick(units);
      session.queries(importer, pos(lineOf(importer, 'print') + 1, 12), 1);
      if (rnd.chance(0.1)) {
        session.request('completionItem/resolve', { label: 'describe', kind: 2, data: { uri: doc.uri, n: round } });
      }
    }
  }
  session.request('shutdown');
  session.notify('exit');
  return session;
}

// Requests that are wrong or odd, each answered (or ignored) on its own.
function requestsSession() {
  const session = new LspSession(makeRandom(7));
  const docs = makeDocs();
  const [u0] = docs;
  const main = docs.find((d) => d.rel === 'main.ov');
  const unicode = docs.find((d) => d.rel === 'app/ünïcode.ov');
  // Before "initialize".
  session.request('textDocument/hover', session.at(u0, pos(0, 0)));
  session.request('initialize', initializeParams({ snippets: true, rootUri: true }));
  session.open(u0);
  session.open(main);
  session.open(unicode);
  session.request('no/such/method', {});
  session.notify('no/such/notification', {});
  session.notify('$/cancelRequest', { id: 3 });
  for (const method of ['textDocument/hover', 'textDocument/definition', 'textDocument/completion', 'textDocument/formatting', 'completionItem/resolve']) {
    session.request(method); // no params
    session.request(method, {}); // empty params
    session.request(method, { textDocument: { uri: 42 }, position: { line: 'x', character: null } });
  }
  // A document never opened (on disk), and one that does not exist.
  const onDisk = new Doc('u16.ov', '');
  session.request('textDocument/hover', session.at(onDisk, pos(14, 8)));
  session.request('textDocument/definition', session.at({ uri: pathToFileURL(path.join(WS, 'none.ov')).href }, pos(0, 0)));
  session.notify('textDocument/didChange', { textDocument: { uri: onDisk.uri, version: 2 }, contentChanges: [{ text: 'var a;' }] });
  // Positions outside the text, inside a surrogate pair, negative.
  for (const p of [pos(999, 0), pos(0, 999), pos(-1, -1), pos(0, 40), pos(0, 41), pos(13, 10), pos(13, 11)]) {
    session.request('textDocument/hover', session.at(unicode, p));
    session.request('textDocument/definition', session.at(unicode, p));
    session.request('textDocument/completion', session.at(unicode, p));
  }
  // Ids of every kind: a string, a float, null, an object.
  session.send({ id: 'text-id', method: 'textDocument/hover', params: session.at(main, pos(10, 20)) });
  session.send({ id: 2.5, method: 'textDocument/hover', params: session.at(main, pos(10, 20)) });
  session.send({ id: null, method: 'textDocument/hover', params: session.at(main, pos(10, 20)) });
  session.send({ id: { a: 1 }, method: 'textDocument/hover', params: session.at(main, pos(10, 20)) });
  // Not JSON, not an object, an empty body, escapes in a text.
  session.raw(frame('{"jsonrpc":"2.0","id":90,"method":'));
  session.raw(frame('[1,2,3]'));
  session.raw(frame(''));
  session.raw(frame('{"jsonrpc":"2.0","id":91,"method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///x/\\u00e9.ov","text":"var \\u00e9 = 1;\\n"}}}'));
  session.raw(frame('{"jsonrpc":"2.0","id":92,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x/\\u00e9.ov"},"position":{"line":0,"character":4}}}'));
  // A response from the client (no method): not answered.
  session.send({ id: 5, result: null });
  // A change against a stale version, then a whole new text, then formatting.
  session.notify('textDocument/didChange', { textDocument: { uri: main.uri, version: 1 }, contentChanges: [{ range: { start: pos(0, 0), end: pos(0, 0) }, text: 'var a=1;b=2;\n' }] });
  main.apply({ start: pos(0, 0), end: pos(0, 0) }, 'var a=1;b=2;\n');
  session.request('textDocument/formatting', { textDocument: { uri: main.uri }, options: { tabSize: 3, insertSpaces: true } });
  session.request('textDocument/formatting', { textDocument: { uri: main.uri } });
  session.queries(main, pos(1, 0));
  // A range that ends before it starts, and one past the end.
  session.notify('textDocument/didChange', { textDocument: { uri: main.uri, version: 3 }, contentChanges: [{ range: { start: pos(3, 5), end: pos(2, 0) }, text: 'x' }] });
  session.notify('textDocument/didChange', { textDocument: { uri: main.uri, version: 4 }, contentChanges: [{ range: { start: pos(500, 0), end: pos(600, 0) }, text: '// end\n' }] });
  session.request('textDocument/hover', session.at(main, pos(2, 2)));
  session.request('textDocument/formatting', { textDocument: { uri: main.uri }, options: { tabSize: 4, insertSpaces: true } });
  session.request('shutdown');
  // After "shutdown": asked again, then "exit".
  session.request('textDocument/hover', session.at(main, pos(2, 2)));
  session.request('shutdown');
  session.notify('exit');
  return session;
}

// "exit" without "shutdown": the exit status tells.
function exitSession() {
  const session = new LspSession(makeRandom(9));
  session.request('initialize', { capabilities: {} });
  const docs = makeDocs();
  for (const doc of docs.slice(0, 3)) {
    session.open(doc);
    session.queries(doc, pos(3, 3), 1);
  }
  session.notify('exit');
  return session;
}

// ------------------------------------------------------------ DAP sessions

const SCRIPT = [
  '// A shop\'s stock, its total and a point. Größe 😀',
  'import lib/text/format;',
  '',
  'function total(stock) {',
  '    var sum = 0;',
  '    foreach (name, count : stock) {',
  '        sum += count;',
  '    }',
  '    return sum;',
  '}',
  '',
  'function main() {',
  '    var stock = new Map();',
  '    stock["äpfel"] = 12;',
  '    stock["pears"] = 5;',
  '    var n = total(stock);',
  '    var p = new Point();',
  '    print "in stock: " + n;',
  '}',
];

const ENTRIES = [[1, 'äpfel', 12], [2, 'pears', 5], [3, 'nested', { list: [3, { map: [[1, 'k', true]] }] }]];

// Output is written only by the last position of the walk: the adapter
// forwards the interpreter's pipes on its polls, so output written before a
// stop could come before or after the "stopped" event; at the end it all
// comes before "terminated".
const SCENARIO = {
  walk: [13, 14, 15, 16, 5, 6, 7, 6, 7, 6, 9, 17, 18],
  steps: { 16: { stepIn: 5, next: 17 }, 7: { stepOut: 17 } },
  output: { 18: { stdout: 'in stock: 17 😀\n', stderr: 'warning: ⚠ late\n' } },
  thread: 1,
  frames: [{ func: 'main' }],
  values: [{ stock: { map: ENTRIES.slice(0, 2) }, n: null }],
  stops: {
    5: {
      frames: [{ func: 'total' }, { func: 'main', line: 16 }],
      values: [{ stock: { map: ENTRIES }, sum: 0 }, { stock: { map: ENTRIES.slice(0, 2) }, n: null }],
    },
    7: {
      frames: [{ func: 'total' }, { func: 'main', line: 16, path: 'lib/other.ov', source: 'other.ov' }],
      values: [{ sum: 12, count: 5, name: 'äpfel', stock: { map: ENTRIES } }, { n: null }],
    },
    17: {
      thread: 2,
      frames: [{ func: 'main' }],
      values: [{
        n: 17,
        f: 2.5,
        yes: true,
        text: 'Größe "quoted" \\ 😀',
        fn: { function: 'total' },
        u: { uint: 4294967295 },
        big: { int64: -9 },
        jt: { jsontext: '[1,2]' },
        j: { json: '{"a":1}' },
        nil: null,
        p: { class: 'Point', members: [['x', 1], ['y', 2.5], ['label', 'pt']], order: [2, 0, 1] },
        a: { array: [1, { map: ENTRIES, contents: false }, 'two', { list: [] }] },
        'a[1]': { map: ENTRIES },
        b: { bytearray: [0, 127, 128, 255], maxLen: 16, writePos: 4, readPos: 1 },
        deep: { deep: 6, leaf: 'bottom' },
        stock: { map: ENTRIES },
      }],
    },
  },
};

// The script and its scenario in a folder of the session's own, where the
// fake also writes its log: the debug sessions of one build run side by
// side.
function debugScript(name) {
  const program = path.join(DEBUG, name, 'stock.ov');
  write(program, SCRIPT.join('\n') + '\n');
  write(`${program}.fake.json`, JSON.stringify(SCENARIO, null, 1) + '\n');
  return program;
}

class DapSession {
  constructor() {
    this.parts = [];
    this.seq = 0;
  }

  // A request; `awaits` names the events to wait for after its response
  // (any one of those separated by "|"); "none": no response is awaited.
  request(command, args, awaits) {
    const message = { seq: ++this.seq, type: 'request', command };
    if (args !== undefined) message.arguments = args;
    this.raw(JSON.stringify(message), awaits);
  }

  raw(json, awaits) {
    const head = awaits ? Buffer.from(`Replay-Await: ${awaits}\r\n`, 'ascii') : Buffer.alloc(0);
    this.parts.push(head, frame(json));
  }

  bytes() {
    return Buffer.concat(this.parts);
  }
}

function debugSession() {
  const s = new DapSession();
  const program = debugScript('path');
  const source = { path: program, name: 'stock.ov' };
  const line = (l) => l;
  s.request('initialize', { clientID: 'replay', adapterID: 'orvane', linesStartAt1: true, columnsStartAt1: true, pathFormat: 'path', supportsVariableType: true });
  s.request('launch', { program, debugport: 0 }, 'initialized');
  s.request('setBreakpoints', { source, lines: [line(14), line(7)] });
  s.request('setBreakpoints', { source: { path: path.join(DEBUG, 'path', 'other.ov') }, breakpoints: [{ line: 3, condition: 'x > 1' }] });
  s.request('setBreakpoints', { source, breakpoints: [{ line: line(14) }, { line: line(7), condition: 'count > 1' }, { line: line(99) }], lines: [line(14), line(7), line(99)] });
  s.request('setExceptionBreakpoints', { filters: [] }, 'stopped');
  s.request('configurationDone', {});
  // Stopped at 14.
  s.request('threads');
  s.request('stackTrace', { threadId: 1 });
  s.request('stackTrace', { threadId: 1, startFrame: 0, levels: 20 });
  s.request('scopes', { frameId: 2 });
  s.request('evaluate', { expression: 'stock', frameId: 2, context: 'watch' });
  s.request('variables', { variablesReference: 1 });
  s.request('evaluate', { expression: 'n', frameId: 2, context: 'hover' });
  s.request('evaluate', { expression: 'missing', frameId: 2, context: 'repl' });
  s.request('next', { threadId: 1 }, 'stopped');
  // 15, then 16, then into total at 5.
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'stock', frameId: 3 });
  s.request('next', { threadId: 1 }, 'stopped');
  s.request('stepIn', { threadId: 1 }, 'stopped');
  // In total at 5, two frames (ids 4 and 5); the references go on from 3.
  // An evaluate in another frame drops the values of the frame before, so
  // each value is expanded before the next frame is asked.
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'stock', frameId: 4 });
  for (let r = 3; r <= 6; r++) s.request('variables', { variablesReference: r });
  s.request('evaluate', { expression: 'stock', frameId: 5 });
  s.request('variables', { variablesReference: 6 });
  s.request('variables', { variablesReference: 3 });
  s.request('evaluate', { expression: 'sum', frameId: 4 });
  s.request('evaluate', { expression: 'stock', frameId: 4 });
  // On to the breakpoint at 7, twice (frames 6 and 7 the first time).
  s.request('continue', { threadId: 1 }, 'stopped');
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'name', frameId: 6 });
  s.request('evaluate', { expression: 'stock', frameId: 6 });
  s.request('evaluate', { expression: 'n', frameId: 7 });
  s.request('continue', { threadId: 1 }, 'stopped');
  s.request('stepOut', { threadId: 1 }, 'stopped');
  // At 17 (frame 8, on thread 2): every kind of value, then every reference
  // handed out so far, the children's too, each listed as it comes.
  s.request('threads');
  s.request('stackTrace', { threadId: 2 });
  for (const expression of ['n', 'f', 'yes', 'text', 'fn', 'u', 'big', 'jt', 'j', 'nil', 'p', 'a', 'b', 'deep', 'stock']) {
    s.request('evaluate', { expression, frameId: 8, context: 'watch' });
  }
  s.request('evaluate', { expression: 'stock', frameId: 8, context: 'hover' });
  for (let r = 1; r <= 40; r++) s.request('variables', { variablesReference: r });
  s.request('variables', { variablesReference: 9999 });
  s.request('evaluate', { expression: 'n', frameId: 77 });
  s.request('evaluate', { expression: 'n', frameId: 8 });
  s.request('pause', { threadId: 1 });
  s.request('source', { sourceReference: 1 });
  s.request('goto', { threadId: 1, targetId: 1 });
  // No breakpoints left: to the end, with the script's output.
  s.request('setBreakpoints', { source, lines: [] });
  s.request('continue', { threadId: 1 }, 'terminated');
  s.request('threads');
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'n', frameId: 8 });
  s.request('variables', { variablesReference: 1 });
  s.request('disconnect', { restart: false });
  return s;
}

// A client that counts lines from 0 and sends URIs: the breakpoints as it
// sends them, one set as a path (which the fake knows), the stop, the
// stack, a value, and on to the end.
function debugUriSession() {
  const s = new DapSession();
  const program = debugScript('uri');
  s.request('initialize', { adapterID: 'orvane', linesStartAt1: false, pathFormat: 'uri' });
  s.request('launch', { program, debugport: 0 }, 'initialized');
  s.request('setBreakpoints', { source: { path: pathToFileURL(program).href }, lines: [13, 6] });
  s.request('setBreakpoints', { source: { path: program }, breakpoints: [{ line: 14 }] });
  s.request('configurationDone', {}, 'stopped');
  s.request('threads');
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'stock', frameId: 1 });
  s.request('variables', { variablesReference: 1 });
  s.request('setBreakpoints', { source: { path: program }, lines: [] });
  s.request('next', { threadId: 1 }, 'stopped');
  s.request('stackTrace', { threadId: 1, startFrame: 0, levels: 1 });
  s.request('continue', { threadId: 1 }, 'terminated');
  s.request('disconnect', {});
  return s;
}

// The interpreter started in the editor's terminal, on the port the
// session gives (the command line the adapter asks for names it).
function debugTerminalSession(port) {
  const s = new DapSession();
  const program = debugScript('terminal');
  s.request('initialize', { adapterID: 'orvane', supportsRunInTerminalRequest: true });
  s.request('launch', { program, debugport: port }, 'initialized');
  s.request('setBreakpoints', { source: { path: program }, lines: [15] });
  s.request('configurationDone', {}, 'stopped');
  s.request('stackTrace', { threadId: 1 });
  s.request('evaluate', { expression: 'stock', frameId: 1 });
  s.request('variables', { variablesReference: 1 });
  s.request('setBreakpoints', { source: { path: program }, lines: [] });
  s.request('next', { threadId: 1 }, 'stopped');
  s.request('continue', { threadId: 1 }, 'terminated');
  s.request('disconnect', {});
  return s;
}

// Requests with no interpreter behind them, and messages that are wrong.
function debugRequestsSession() {
  const s = new DapSession();
  s.request('threads');
  s.request('initialize', { adapterID: 'orvane', pathFormat: 'URL' });
  s.request('initialize', { adapterID: 'orvane', linesStartAt1: true, pathFormat: 'path' });
  s.request('stackTrace', { threadId: 1 });
  s.request('scopes', { frameId: 1 });
  s.request('evaluate', { expression: 'a', frameId: 1 });
  s.request('variables', { variablesReference: 5 });
  s.request('setBreakpoints', { source: { path: path.join(DEBUG, 'requests', 'stock.ov') }, lines: [3] });
  s.request('setBreakpoints', {});
  s.request('continue', { threadId: 1 });
  s.request('next', { threadId: 1 });
  s.request('stepIn', {});
  s.request('stepOut');
  s.request('configurationDone');
  s.request('launch', { debugport: 0 });
  s.request('launch', { program: 'a', debugport: 0 });
  s.request('disconnect', {});
  s.request('pause', { threadId: 1 });
  s.request('source', { sourceReference: 1 });
  s.request('no-such-command', { x: 1 });
  s.raw('{"seq":40,"type":"event","event":"x"}', 'none');
  s.raw('{"seq":41,"type":"response","request_seq":1,"command":"runInTerminal","success":true}', 'none');
  s.raw('{"seq":', 'none');
  s.raw('[]', 'none');
  s.raw('{"seq":5.0,"type":"request","command":"threads"}');
  s.raw('{"type":"request","command":"threads"}');
  s.request('threads', {});
  return s;
}

// ----------------------------------------------------------------- output

writeWorkspace();
const sessions = {
  'lsp-snippets.lsp': editingSession(Number(seedArg), { snippets: true, rootUri: true, rounds: 20 }),
  'lsp-plain.lsp': editingSession(Number(seedArg) + 1, { snippets: false, rootUri: false, rounds: 10 }),
  'lsp-requests.lsp': requestsSession(),
  'lsp-exit.lsp': exitSession(),
  'dap-path.dap': debugSession(),
  'dap-uri.dap': debugUriSession(),
  'dap-terminal.dap': debugTerminalSession(PORT),
  'dap-requests.dap': debugRequestsSession(),
};
for (const [name, session] of Object.entries(sessions)) {
  write(path.join(SESSIONS, name), session.bytes());
  if (session.requests) process.stdout.write(`${name}: ${session.requests} requests\n`);
}
