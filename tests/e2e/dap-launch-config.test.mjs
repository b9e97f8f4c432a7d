// Only the interpreter that orvane.cnf names is ever run. The editor starts
// the adapter in the project's folder: an "orvane" there, or an
// "interpreter/orvane" beside it, is never run, whatever orvane.cnf holds;
// a relative "orvanepath" is read against orvane.cnf's folder. A launch on a
// program that is not a file fails with its path and why, and runs nothing.
// orvane.cnf may begin with a byte-order mark; a client's "file://localhost/"
// names a local file, and frames carry the column the client counts from.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { AdapterFolder, ClientSession, FakeDebugFolder, RawAdapter } from './dap-session.mjs';

const DEBUGPORT = 'launch.json: Missing property "debugport".';
const SCRIPT = 'var a = 1\nprint(a)\n';

// A project folder, the adapter's working folder, holding a script and, at
// each of `decoys` (relative paths), an executable that leaves a file named
// "ran" in the project when it runs.
class Project {
  constructor(decoys) {
    this.dir = realpathSync(mkdtempSync(path.join(tmpdir(), 'ovdebug-project-')));
    this.program = path.join(this.dir, 'main.ov');
    writeFileSync(this.program, SCRIPT);
    this.marker = path.join(this.dir, 'ran');
    for (const decoy of decoys) {
      const file = path.join(this.dir, decoy);
      mkdirSync(path.dirname(file), { recursive: true });
      writeFileSync(file, `#!/bin/sh\ntouch '${this.marker}'\n`);
      chmodSync(file, 0o755);
    }
  }

  ran() {
    return existsSync(this.marker);
  }

  remove() {
    rmSync(this.dir, { recursive: true, force: true });
  }
}

let session;
let project;
afterEach(async () => {
  await session?.dispose();
  session = undefined;
  project?.remove();
  project = undefined;
});

test('without a usable orvane.cnf "launch" fails with what was wrong with it, and nothing is run', async () => {
  const cases = [
    [undefined, 'No such file or directory'],
    ['{"orvanepath": ""}', '"orvanepath" is empty'],
    ['{"orvanepath": 5}', 'no JSON object with the text member "orvanepath"'],
  ];
  for (const [cnf, cause] of cases) {
    project = new Project(['orvane']);
    session = new RawAdapter({ folder: new AdapterFolder({ cnf }), cwd: project.dir });
    const file = path.join(session.folder.dir, 'orvane.cnf');
    const init = await session.request('initialize', { adapterID: 'orvane' });
    assert.equal(init.success, false, cause);
    const launch = await session.request('launch', { program: project.program });
    assert.equal(launch.success, false, cause);
    assert.equal(launch.message, `${DEBUGPORT} (${file}: ${cause})`);
    assert.equal(project.ran(), false, `${cause}: the project's "orvane" was run`);
    assert.ok(!session.messages.some((m) => m.type === 'request'), cause);
    await session.dispose();
    session = undefined;
    project.remove();
    project = undefined;
  }
});

test('a relative "orvanepath" is read against the folder of orvane.cnf, not the working folder', async () => {
  project = new Project(['interpreter/orvane']);
  const folder = new FakeDebugFolder({ script: SCRIPT });
  folder.write('orvane.cnf', JSON.stringify({ orvanepath: 'interpreter/' }));
  session = new RawAdapter({ folder, cwd: project.dir });
  assert.equal((await session.request('initialize', { adapterID: 'orvane' })).success, true);
  const launch = await session.request('launch', { program: folder.program });
  assert.equal(launch.success, true, launch.message);
  await session.waitFor((m) => m.event === 'initialized', '"initialized"');
  assert.ok(folder.fakeLog().some((e) => e.event === 'connected'));
  assert.equal(project.ran(), false);
});

test('a program that is not a regular file fails the launch with its path and why; nothing is run', async () => {
  const folder = new FakeDebugFolder({ script: SCRIPT });
  session = new RawAdapter({ folder });
  assert.equal((await session.request('initialize', { adapterID: 'orvane' })).success, true);
  const missing = path.join(folder.dir, 'missing.ov');
  const cases = [
    [folder.dir, 'not a regular file'],
    [missing, 'No such file or directory'],
    [path.join(folder.program, 'x.ov'), 'Not a directory'],
  ];
  for (const [program, why] of cases) {
    const launch = await session.request('launch', { program });
    assert.equal(launch.success, false, program);
    assert.equal(launch.message, `${DEBUGPORT} (${program}: ${why})`);
  }
  assert.deepStrictEqual(folder.fakeLog(), []);
  // The script itself is launched as ever.
  assert.equal((await session.request('launch', { program: folder.program })).success, true);
});

test('an orvane.cnf that begins with a UTF-8 byte-order mark is read as without it', async () => {
  const folder = new FakeDebugFolder({ script: SCRIPT });
  const interpreter = `${path.join(folder.dir, 'interpreter')}/`;
  folder.write('orvane.cnf', `\uFEFF${JSON.stringify({ orvanepath: interpreter })}`);
  session = new RawAdapter({ folder });
  const init = await session.request('initialize', { adapterID: 'orvane' });
  assert.equal(init.success, true, init.message);
  const launch = await session.request('launch', { program: folder.program });
  assert.equal(launch.success, true, launch.message);
  await session.waitFor((m) => m.event === 'initialized', '"initialized"');
  assert.ok(folder.fakeLog().some((e) => e.event === 'connected'));
});

test('a breakpoint on a file://localhost/ URI is verified and hit; frames stand at column 1, or 0 for a client that counts columns from 0', async () => {
  // What "initialize" says of columns, and the column every frame gets.
  const cases = [
    [{}, 1],
    [{ columnsStartAt1: false }, 0],
    [{ columnsStartAt1: true }, 1],
  ];
  for (const [columns, column] of cases) {
    const folder = new FakeDebugFolder({ script: SCRIPT });
    session = new ClientSession({ folder });
    await session.start();
    const { dc } = session;
    const program = folder.program;
    const uri = pathToFileURL(program).href;
    const init = await session.request('initialize', { adapterID: 'orvane', pathFormat: 'uri', ...columns });
    assert.equal(init.success, true);
    await Promise.all([dc.waitForEvent('initialized'), session.request('launch', { program })]);
    const set = await session.request('setBreakpoints', {
      source: { path: uri.replace(/^file:\/\//, 'file://localhost') },
      breakpoints: [{ line: 2 }],
    });
    assert.deepStrictEqual(set.body.breakpoints, [{ verified: true, line: 2 }]);
    await Promise.all([dc.waitForEvent('stopped'), session.request('configurationDone')]);
    const adds = folder.fakeLog().filter((e) => e.event === 'recv' && e.type === 'ADD_BREAKPOINT');
    assert.deepStrictEqual(adds.map((e) => [e.path, e.line]), [[program, 2]]);
    const trace = await session.request('stackTrace', { threadId: 1 });
    assert.deepStrictEqual(
      trace.body.stackFrames.map((f) => [f.line, f.column, f.source.path]),
      [[2, column, uri]],
      JSON.stringify(columns),
    );
    await session.dispose();
    session = undefined;
  }
});
