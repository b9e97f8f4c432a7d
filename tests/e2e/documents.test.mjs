// Documents, imports and diagnostics of ovls, driven through the LSP client
// library an editor uses.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { cleanUp, range, session, tempFolder, uriOf, write } from './lsp-session.mjs';

afterEach(cleanUp);

test('a clean document gets one notification with an empty array', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize({ rootUri: uriOf(root) });
  const uri = uriOf(path.join(root, 'clean.ov'));
  const got = await s.open(uri, 'var a = 1;\nfunction f() {}\n');
  assert.deepEqual(got, { uri, diagnostics: [] });
  await s.settle(root);
  assert.equal(s.urisPublished().filter((u) => u === uri).length, 1);
  await s.close();
});

test('errors arrive with their messages and UTF-16 ranges, and change with the text', async () => {
  const root = tempFolder();
  const s = session();
  await s.initialize();
  const uri = uriOf(path.join(root, 'broken.ov'));
  // "été" is three characters of five bytes; the emoji is one character of
  // two UTF-16 units.
  let got = await s.open(uri, 'var a;\nété = 1;\r\n😀x = 2;\rimport ;\n');
  assert.deepEqual(got.diagnostics, [
    { range: range(1, 0, 1, 3), message: "missing ';'" },
    { range: range(2, 0, 2, 3), message: "missing ';'" },
    { range: range(3, 7, 3, 8), message: '; not is a modulename.' },
  ]);
  const next = s.diagnosticsFor(uri);
  s.change(uri, 'var a;\n');
  got = await next;
  assert.deepEqual(got.diagnostics, []);
  const again = s.diagnosticsFor(uri);
  s.change(uri, '\n\n  y = 3;');
  got = await again;
  assert.deepEqual(got.diagnostics, [{ range: range(2, 0, 2, 3), message: "missing ';'" }]);
  await s.close();
});

test('imports resolve from the folder, the root and the home folder; imported files stay silent',
  async () => {
    const root = tempFolder();
    const home = tempFolder();
    write(root, 'src/near.ov', 'x = 1;\n');         // errors of imported files are not published
    write(root, 'shared.ov', 'import src/near;\n'); // the root holds this one
    write(home, 'lib/text.ov', 'var t;\n');
    write(root, 'unrelated.ov', 'var u;\n');
    const s = session([home]);
    await s.initialize({ rootUri: uriOf(root) });
    const main = uriOf(path.join(root, 'src/main.ov'));
    const got = await s.open(main, 'import near;\nimport shared\nimport lib/text;\nimport OVSocket.code;\nimport missing;\n');
    assert.deepEqual(got.diagnostics, []);
    await s.settle(root);
    assert.deepEqual(s.urisPublished(), [main]);

    // A change to a file known only as an import opens it; one the server
    // never saw is ignored.
    for (const file of [path.join(root, 'src/near.ov'), path.join(root, 'shared.ov'), path.join(home, 'lib/text.ov')]) {
      const uri = uriOf(file);
      const published = s.diagnosticsFor(uri);
      s.change(uri, 'q = 1;\n');
      const d = await published;
      assert.equal(d.diagnostics.length, 1, file);
    }
    s.change(uriOf(path.join(root, 'unrelated.ov')), 'q = 1;\n');
    await s.settle(root);
    assert.ok(!s.urisPublished().some((u) => u.endsWith('unrelated.ov')));
    await s.close();
  });

test('an import cycle ends, in a folder whose name needs encoding', async () => {
  const root = tempFolder();
  const dir = path.join(root, 'my c++ dir');
  write(dir, 'b.ov', 'import a;\nimport b;\n');
  const a = uriOf(write(dir, 'a.ov', 'import b;\n'));
  assert.ok(a.includes('my%20c++%20dir'));
  const s = session();
  await s.initialize();
  const got = await s.open(a, 'import b;\n');
  assert.deepEqual(got, { uri: a, diagnostics: [] });
  // b was found beside a (a "+" in the URI is no blank) and loaded once
  const b = uriOf(path.join(dir, 'b.ov'));
  const published = s.diagnosticsFor(b);
  s.change(b, 'import a;\nz = 0;\n');
  assert.deepEqual((await published).diagnostics, [{ range: range(1, 0, 1, 1), message: "missing ';'" }]);
  await s.close();
});

test('unsaved documents are kept apart under their own URIs', async () => {
  const s = session();
  await s.initialize();
  const one = await s.open('untitled:Untitled-1', 'x = 1;\n');
  const two = await s.open('untitled:Untitled-2', 'var ok;\n');
  assert.equal(one.diagnostics.length, 1);
  assert.deepEqual(two.diagnostics, []);
  const again = s.diagnosticsFor('untitled:Untitled-1');
  s.change('untitled:Untitled-1', 'var fine;\n');
  assert.deepEqual((await again).diagnostics, []);
  await s.close();
});

test('"orvane.cnf" is written beside the executable with the absolute home folder', async () => {
  const work = tempFolder();
  fs.mkdirSync(path.join(work, 'home'));
  const s = session(['home'], { cwd: work });
  await s.initialize();
  await s.close();
  const cnf = path.join(s.server.dir, 'orvane.cnf');
  assert.equal(fs.readFileSync(cnf, 'latin1'), `{"orvanepath":"${work}/home/"}`);
  assert.ok(!fs.existsSync(path.join(work, 'orvane.cnf')));

  // without an argument nothing is written
  const t = session([], { cwd: work });
  await t.initialize();
  await t.close();
  assert.ok(!fs.existsSync(path.join(t.server.dir, 'orvane.cnf')));
});
