// A short LSP session with ovls, as an editor would hold it, printed so that
// a person can follow the exchange.
//   node scripts/demo-client.cjs <ovls> <folder of .ov files> [home folder]
// It uses the LSP client libraries that the end-to-end tests install.
'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { createRequire } = require('node:module');

const root = path.resolve(__dirname, '..');
const requireE2e = createRequire(path.join(root, 'tests', 'e2e', 'package.json'));
const lsp = requireE2e('vscode-languageserver-protocol/node');
const { TextDocument } = requireE2e('vscode-languageserver-textdocument');

const WAIT_MS = 5000;
const [exe, folderArg, homeArg] = process.argv.slice(2);
if (!exe || !folderArg) {
  console.error('usage: node scripts/demo-client.cjs <ovls> <folder> [home folder]');
  process.exit(2);
}
const folder = path.resolve(folderArg);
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

async function main() {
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

main().catch((err) => {
  console.error(`demo failed: ${err.message}`);
  process.exit(1);
});
