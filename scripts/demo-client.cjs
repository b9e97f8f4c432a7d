// Short sessions with ovls and ovdebug, as an editor would hold them, printed
// so that a person can follow the exchange.
//   node scripts/demo-client.cjs <ovls> <folder of .ov files> [home folder]
//   node scripts/demo-client.cjs --debug <ovdebug> <fake interpreter> <example folder>
// The second form puts ovdebug, an "orvane.cnf" and the fake interpreter (as
// the "orvane" it names) in a temporary folder with a copy of the example's
// script and scenario, and debugs the script there.
// It uses the LSP and DAP client libraries that the end-to-end tests install.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { createRequire } = require('node:module');

const root = path.resolve(__dirname, '..');
const requireE2e = createRequire(path.join(root, 'tests', 'e2e', 'package.json'));

const WAIT_MS = 5000;
const USAGE = 'usage: node scripts/demo-client.cjs <ovls> <folder> [home folder]\n' +
  '       node scripts/demo-client.cjs --debug <ovdebug> <fake interpreter> <example folder>';
const debugMode = process.argv[2] === '--debug';
const [exe, folderArg, homeArg] = process.argv.slice(debugMode ? 3 : 2);
if (!exe || !folderArg || (debugMode && !homeArg)) {
  console.error(USAGE);
  process.exit(2);
}
const uriOf = (file) => 'file://' + file.split('/').map(encodeURIComponent).join('/');

// ---- printing ---------------------------------------------------------------

const useColor = process.stdout.isTTY;
const paint = (code, text) => (useColor ? `\x1b[${code}m${text}\x1b[0m` : text);
const toServer = (text) => paint('36', text);
const fromServer = (text) => paint('32', text);

// A document's whole text is shown by its first line and its size.
function shorten(value) {
  return JSON.parse(JSON.stringify(value ?? null, (key, v) => {
    if (key === 'text' && typeof v === 'string' && v.includes('\n')) {
      const lines = v.split('\n');
      return `${lines[0]} … (${lines.length} lines)`;
    }
    return v;
  }));
}

// JSON indented by nesting, with every part that fits in a line on one line.
function pretty(value, indent = '    ') {
  const flat = JSON.stringify(value);
  if (flat === undefined) return indent + 'undefined';
  if (indent.length + flat.length <= 100 || value === null || typeof value !== 'object') return indent + flat;
  const inner = indent + '  ';
  const parts = Array.isArray(value)
    ? value.map((v) => pretty(v, inner))
    : Object.entries(value).map(([k, v]) => {
      const child = pretty(v, inner);
      return inner + JSON.stringify(k) + ': ' + child.slice(inner.length);
    });
  const [open, close] = Array.isArray(value) ? ['[', ']'] : ['{', '}'];
  return `${indent}${open}\n${parts.join(',\n')}\n${indent}${close}`;
}

function show(arrow, title, body) {
  console.log(`\n${arrow} ${title}`);
  if (body !== undefined) console.log(pretty(shorten(body)));
}

// ---- the session --------------------------------------------------------------

function within(promise, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no answer within ${WAIT_MS} ms`)), WAIT_MS);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

async function lspSession() {
  const lsp = requireE2e('vscode-languageserver-protocol/node');
  const { TextDocument } = requireE2e('vscode-languageserver-textdocument');
  const folder = path.resolve(folderArg);
  const args = homeArg ? [path.resolve(homeArg)] : [];
  const server = spawn(path.resolve(exe), args, { stdio: ['pipe', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => server.on('exit', (code, signal) => resolve({ code, signal })));
  const connection = lsp.createProtocolConnection(
    new lsp.StreamMessageReader(server.stdout),
    new lsp.StreamMessageWriter(server.stdin),
  );
  // Diagnostics are awaited per document; everything else is only shown.
  const waiting = new Map();
  connection.onNotification((method, params) => {
    show(fromServer('<-- notification'), method, params);
    if (method === 'textDocument/publishDiagnostics' && waiting.has(params.uri)) {
      waiting.get(params.uri)(params.diagnostics);
      waiting.delete(params.uri);
    }
  });
  connection.listen();
  const diagnosticsOf = (uri) => within(new Promise((resolve) => waiting.set(uri, resolve)), `diagnostics of ${uri}`);
  function summarize(file, diagnostics) {
    const name = path.relative(folder, file);
    console.log(`\n    ${name}: ${diagnostics.length ? diagnostics.length + ' diagnostic(s)' : 'no diagnostics'}`);
    for (const d of diagnostics) {
      const { start, end } = d.range;
      console.log(`      ${start.line + 1}:${start.character + 1}-${end.line + 1}:${end.character + 1}  ${d.message}`);
    }
  }

  let nextId = 1;
  // `brief` turns a long result into what is shown of it.
  async function request(method, params, brief = (result) => result) {
    const id = nextId++;
    show(toServer(`--> request #${id}`), method, params);
    try {
      const result = await within(connection.sendRequest(method, params), method);
      show(fromServer(`<-- result #${id}`), method, brief(result));
      return result;
    } catch (err) {
      if (err instanceof lsp.ResponseError) {
        show(fromServer(`<-- error #${id}`), `${method}: ${err.code} ${err.message}`);
        return undefined;
      }
      throw err;
    }
  }
  async function notify(method, params) {
    show(toServer('--> notification'), method, params);
    await connection.sendNotification(method, params);
  }

  console.log(`ovls: ${exe} ${args.join(' ')}\nworkspace: ${folder}`);
  await request('initialize', { processId: process.pid, rootUri: uriOf(folder), capabilities: {} });
  await notify('initialized', {});

  // Open each example that imports others and show what the server finds
  // wrong in it. Imports are followed into the document's folder, the
  // workspace root and the home folder; imported files get no diagnostics.
  const opened = {};
  for (const rel of ['main.ov', 'tools/report.ov']) {
    const file = path.join(folder, rel);
    if (!fs.existsSync(file)) continue;
    const fileText = fs.readFileSync(file, 'utf8');
    const fileUri = uriOf(file);
    const published = diagnosticsOf(fileUri);
    await notify('textDocument/didOpen', { textDocument: { uri: fileUri, languageId: 'orvane', version: 1, text: fileText } });
    summarize(file, await published);
    opened[rel] = { file, text: fileText, uri: fileUri };
  }

  // Mend the broken example: the diagnostics go with the mistake.
  const report = opened['tools/report.ov'];
  if (report) {
    const mended = report.text.split('\n').filter((l) => !l.startsWith('résumé') && !l.startsWith('// Left in')).join('\n');
    const published = diagnosticsOf(report.uri);
    await notify('textDocument/didChange', { textDocument: { uri: report.uri, version: 2 }, contentChanges: [{ text: mended }] });
    summarize(report.file, await published);
  }

  const files = fs.readdirSync(folder).filter((f) => f.endsWith('.ov')).sort();
  const mainFile = path.join(folder, files.includes('main.ov') ? 'main.ov' : files[0]);
  const text = fs.readFileSync(mainFile, 'utf8');
  const uri = uriOf(mainFile);
  if (!opened[path.basename(mainFile)]) {
    await notify('textDocument/didOpen', { textDocument: { uri, languageId: 'orvane', version: 1, text } });
  }

  // The position of the first occurrence of `word` in the document.
  const at = (word, offset = 0) => {
    const lines = text.split('\n');
    for (let line = 0; line < lines.length; line++) {
      const character = lines[line].indexOf(word);
      if (character >= 0) return { line, character: character + offset };
    }
    return { line: 0, character: 0 };
  };
  const textDocument = { uri };
  await request('textDocument/hover', { textDocument, position: at('totalArea(', 2) });
  await request('textDocument/definition', { textDocument, position: at('totalArea(', 2) });
  await request('textDocument/completion', {
    textDocument, position: at('c.describe', 2), context: { triggerKind: 2, triggerCharacter: '.' },
  });
  // Each edit on one line, its range as "line:character-line:character".
  const briefEdits = (edits) => (Array.isArray(edits)
    ? edits.map(({ range: { start, end }, newText }) =>
      ({ range: `${start.line}:${start.character}-${end.line}:${end.character}`, newText }))
    : edits);
  const edits = await request('textDocument/formatting',
    { textDocument, options: { tabSize: 4, insertSpaces: true } }, briefEdits);
  if (Array.isArray(edits)) {
    // The edits applied as an editor applies them.
    const formatted = TextDocument.applyEdits(TextDocument.create(uri, 'orvane', 1, text), edits);
    console.log(`\n    ${path.basename(mainFile)} formatted (a TAB shown as "→   "):`);
    for (const line of formatted.replace(/\r\n$/, '').split('\r\n')) console.log('      ' + line.replaceAll('\t', '→   '));
  }

  await request('shutdown', undefined);
  await notify('exit', undefined);
  const { code, signal } = await within(ended, 'process end');
  connection.dispose();
  console.log(`\novls ended with ${signal ? 'signal ' + signal : 'status ' + code}`);
  process.exitCode = code === 0 ? 0 : 1;
}

// ---- the debug session ------------------------------------------------------

// Where the example is stopped, found by the text of its line, and what is
// looked at there: a Map, then after one step a number.
const BREAK_AT = 'var n = total(stock)';
const AT_STOP = 'stock';
const AFTER_STEP = 'n';

// A temporary folder laid out as an installation is: ovdebug with its
// "orvane.cnf" beside it, naming the folder that holds the interpreter
// "orvane" (here the fake), and a copy of the example's files, so that the
// fake's log is written there and not into the example.
function debugFolder(ovdebug, fake, example) {
  const dir = fs.realpathSync(fs.mkdtempSync(path.join(os.tmpdir(), 'ovdebug-demo-')));
  // Copies, not links: the adapter reads the "orvane.cnf" beside its resolved path.
  const adapter = path.join(dir, 'ovdebug');
  fs.copyFileSync(ovdebug, adapter);
  fs.chmodSync(adapter, 0o755);
  const interpreter = path.join(dir, 'interpreter');
  fs.mkdirSync(interpreter);
  fs.copyFileSync(fake, path.join(interpreter, 'orvane'));
  fs.chmodSync(path.join(interpreter, 'orvane'), 0o755);
  const cnf = JSON.stringify({ orvanepath: interpreter + '/' });
  fs.writeFileSync(path.join(dir, 'orvane.cnf'), cnf);
  for (const name of fs.readdirSync(example).sort()) {
    const from = path.join(example, name);
    if (fs.statSync(from).isFile()) fs.copyFileSync(from, path.join(dir, name));
  }
  const script = fs.readdirSync(dir).filter((f) => f.endsWith('.ov')).sort()[0];
  if (!script) throw new Error(`no .ov script in ${example}`);
  return { dir, adapter, cnf, script: path.join(dir, script) };
}

// What an event says, in a few words.
function eventText(event) {
  const body = event.body ?? {};
  switch (event.event) {
    case 'stopped':
      return `stopped: reason "${body.reason}", thread ${body.threadId}`;
    case 'output':
      return `output (${body.category}): ${JSON.stringify(body.output)}`;
    case 'exited':
      return `exited: status ${body.exitCode}`;
    default:
      return event.body === undefined ? event.event : `${event.event} ${JSON.stringify(body)}`;
  }
}

const frameText = (f) => `frame ${f.id} "${f.name}" ${f.source?.name ?? '?'}:${f.line}`;
const valueText = (body) =>
  `${JSON.stringify(body.result)}${body.variablesReference ? `, variablesReference ${body.variablesReference}` : ''}`;

async function debugSession() {
  const { DebugClient } = requireE2e('@vscode/debugadapter-testsupport');
  const [ovdebug, fake, example] = [exe, folderArg, homeArg].map((p) => path.resolve(p));
  const folder = debugFolder(ovdebug, fake, example);
  const scriptName = path.basename(folder.script);
  const line = fs.readFileSync(folder.script, 'utf8').split('\n').findIndex((l) => l.includes(BREAK_AT)) + 1;
  if (line === 0) throw new Error(`${scriptName} has no line "${BREAK_AT}"`);

  const adapter = spawn(folder.adapter, [], { cwd: folder.dir, stdio: ['pipe', 'pipe', 'inherit'] });
  const ended = new Promise((resolve) => adapter.on('exit', (code, signal) => resolve({ code, signal })));
  const dc = new DebugClient(folder.adapter, '', 'orvane');
  dc.defaultTimeout = WAIT_MS;
  dc.connect(adapter.stdout, adapter.stdin);
  // Events are printed, and handed to who waits for them, only after the
  // code awaiting an answer that came before them in the same read has
  // printed that answer: the exchange is shown in the order of the wire.
  const waiting = [];
  for (const name of ['initialized', 'stopped', 'continued', 'output', 'terminated', 'exited', 'thread']) {
    dc.on(name, (event) => setImmediate(() => {
      console.log(fromServer('<-- event ') + eventText(event));
      const i = waiting.findIndex((w) => w.name === name);
      if (i >= 0) waiting.splice(i, 1)[0].resolve(event);
    }));
  }
  // Asked for before the request that causes the event.
  const nextEvent = (name) => within(new Promise((resolve) => waiting.push({ name, resolve })), `event ${name}`);
  // Each step: the request as sent, then the answer in brief.
  async function request(command, args, said, brief = () => 'ok') {
    console.log(toServer('--> ') + command + (said ? ' ' + said : ''));
    const response = await within(dc.send(command, args), command);
    console.log(fromServer('<-- ') + brief(response.body ?? {}));
    return response.body ?? {};
  }

  try {
    console.log(`\novdebug: ${folder.adapter}\norvane.cnf: ${folder.cnf} (its "orvane" is the fake interpreter)`);
    console.log(`script: ${folder.script}, with its scenario for the fake beside it\n`);
    await request('initialize', { adapterID: 'orvane', linesStartAt1: true, columnsStartAt1: true, pathFormat: 'path' },
      '', (caps) => 'capabilities: ' + Object.keys(caps).filter((k) => caps[k] === true).join(', '));
    const initialized = nextEvent('initialized');
    await request('launch', { program: folder.script }, scriptName, () => 'launched');
    await initialized;
    await request('setBreakpoints', { source: { path: folder.script }, lines: [line] }, `${scriptName} line ${line}`,
      (b) => b.breakpoints.map((bp) => `line ${bp.line} ${bp.verified ? 'verified' : 'not verified'}`).join(', '));
    let stopped = nextEvent('stopped');
    await request('configurationDone', {}, '', () => 'ok: the script runs');
    let thread = (await stopped).body.threadId;

    const stackOf = async () => (await request('stackTrace', { threadId: thread }, `thread ${thread}`,
      (b) => b.stackFrames.map(frameText).join('; ') || 'no frames')).stackFrames;
    let frames = await stackOf();
    const map = await request('evaluate', { expression: AT_STOP, frameId: frames[0].id, context: 'watch' },
      `"${AT_STOP}" in frame ${frames[0].id}`, valueText);
    if (map.variablesReference) {
      await request('variables', { variablesReference: map.variablesReference }, `${map.variablesReference}`,
        (b) => b.variables.map((v) => `${v.name} = ${v.value}`).join(', ') || 'none');
    }

    stopped = nextEvent('stopped');
    await request('next', { threadId: thread }, `thread ${thread}`);
    thread = (await stopped).body.threadId;
    frames = await stackOf();
    await request('evaluate', { expression: AFTER_STEP, frameId: frames[0].id, context: 'watch' },
      `"${AFTER_STEP}" in frame ${frames[0].id}`, valueText);

    const terminated = nextEvent('terminated');
    await request('continue', { threadId: thread }, `thread ${thread}`, (b) => JSON.stringify(b));
    await terminated;
    await request('disconnect', {}, '', () => 'ok: the interpreter is ended');
    const { code, signal } = await within(ended, 'adapter end');
    console.log(`\novdebug ended with ${signal ? 'signal ' + signal : 'status ' + code}`);
    const log = path.join(folder.dir, scriptName + '.fake.log');
    if (fs.existsSync(log)) {
      const received = fs.readFileSync(log, 'utf8').split('\n').filter((l) => l.trim())
        .map((l) => JSON.parse(l)).filter((e) => e.event === 'recv')
        .map((e) => e.type + (e.expr !== undefined ? ` "${e.expr}"` : '') + (e.line !== undefined ? ` ${e.line}` : ''));
      console.log(`the fake interpreter received: ${received.join(', ')}`);
    }
    process.exitCode = code === 0 ? 0 : 1;
  } finally {
    if (adapter.exitCode === null && adapter.signalCode === null) adapter.kill('SIGKILL');
    fs.rmSync(folder.dir, { recursive: true, force: true });
  }
}

(debugMode ? debugSession : lspSession)().catch((err) => {
  console.error(`demo failed: ${err.message}`);
  process.exit(1);
});
