// The command line of ovls and the file it writes: options are answered and
// never taken for the home folder, and "orvane.cnf" is replaced whole, so
// that a reader never sees a part of it, even while two servers start at once;
// when it cannot be written, standard error says so.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { cleanUp, DEADLINE_MS, ovlsPath, tempFolder, within } from './lsp-session.mjs';

afterEach(cleanUp);

// A folder holding a copy of ovls (which writes beside itself) and the
// home folders `homes`, made in it.
function installed(...homes) {
  const dir = tempFolder();
  const exe = path.join(dir, 'ovls');
  fs.copyFileSync(ovlsPath(), exe);
  for (const h of homes) fs.mkdirSync(path.join(dir, h));
  return { dir, exe, cnf: path.join(dir, 'orvane.cnf') };
}

// Runs ovls with its standard input at its end (a server ends there);
// resolves with its exit status and what it wrote.
function run(exe, args) {
  const proc = spawn(exe, args, { cwd: path.dirname(exe), stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  proc.stdout.on('data', (d) => { out += d; });
  proc.stderr.on('data', (d) => { err += d; });
  const done = new Promise((resolve) => proc.on('close', (code) => resolve({ code, out, err })));
  return within(done, DEADLINE_MS, `ovls ${args.join(' ')}`);
}

test('options are answered and never recorded as the home folder', async () => {
  const { exe, cnf } = installed('home');
  const before = '{"orvanepath":"/before/"}';
  fs.writeFileSync(cnf, before);
  for (const option of ['--help', '-h']) {
    const r = await run(exe, [option]);
    assert.equal(r.code, 0, option);
    assert.equal(r.err, '', option);
    assert.match(r.out, /^usage: ovls \[HOME \[LOCALE\]\]\n/, option);
    assert.ok(r.out.includes(cnf), `${option} names where orvane.cnf is written: ${r.out}`);
  }
  const v = await run(exe, ['--version']);
  assert.equal(v.code, 0);
  assert.match(v.out, /^ovls \d+\.\d+\.\d+\n$/);
  assert.equal(v.err, '');
  for (const args of [['--bogus'], ['-x'], ['home', '--locale']]) {
    const r = await run(exe, args);
    assert.equal(r.code, 2, args.join(' '));
    assert.equal(r.out, '', args.join(' '));
    assert.ok(r.err.includes(args[args.length - 1]), r.err);
  }
  assert.equal(fs.readFileSync(cnf, 'latin1'), before);
  assert.deepEqual(fs.readdirSync(path.dirname(cnf)).sort(), ['home', 'orvane.cnf', 'ovls']);
});

test('a home folder that does not exist is reported and not recorded', async () => {
  const { dir, exe, cnf } = installed();
  const before = '{"orvanepath":"/before/"}';
  fs.writeFileSync(cnf, before);
  const r = await run(exe, ['missing']);
  assert.equal(r.code, 0);
  assert.equal(r.out, '');
  assert.ok(r.err.includes(`${dir}/missing/ does not exist`), r.err);
  assert.equal(fs.readFileSync(cnf, 'latin1'), before);
});

test('an orvane.cnf that cannot be written is said in one line naming it and why', async () => {
  const { dir, exe, cnf } = installed('home');
  // A folder with something in it where the file goes: nothing can replace
  // it, whoever runs the server.
  fs.mkdirSync(path.join(cnf, 'kept'), { recursive: true });
  const r = await run(exe, ['home']);
  assert.equal(r.code, 0);
  assert.equal(r.out, '');
  assert.equal(r.err, `ovls: cannot write ${cnf}: Is a directory\n`);
  assert.deepEqual(fs.readdirSync(dir).sort(), ['home', 'orvane.cnf', 'ovls']);
  assert.deepEqual(fs.readdirSync(cnf), ['kept']);
});

test('servers started two at a time leave a reader the old file or the new one, never a part',
  async () => {
    const { dir, exe, cnf } = installed('a', 'b');
    const texts = ['a', 'b'].map((h) => `{"orvanepath":"${dir}/${h}/"}`);
    assert.equal((await run(exe, ['a'])).code, 0);
    // A reader as the debug adapter is, reading all the while.
    let running = true;
    const seen = new Map();
    const reader = (async () => {
      while (running) {
        const text = fs.readFileSync(cnf, 'latin1');
        seen.set(text, (seen.get(text) ?? 0) + 1);
        await new Promise((r) => setImmediate(r));
      }
    })();
    try {
      for (let round = 0; round < 40; round++) {
        const both = await Promise.all([run(exe, ['a']), run(exe, ['b'])]);
        assert.deepEqual(both.map((r) => r.code), [0, 0]);
      }
    } finally {
      running = false;
      await reader;
    }
    for (const text of seen.keys()) assert.ok(texts.includes(text), `a reader saw ${JSON.stringify(text)}`);
    assert.ok(texts.includes(fs.readFileSync(cnf, 'latin1')));
    assert.deepEqual(fs.readdirSync(dir).sort(), ['a', 'b', 'orvane.cnf', 'ovls']);
  });
