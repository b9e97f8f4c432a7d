// Only the interpreter that orvane.cnf names is ever run. The editor starts
// the adapter in the project's folder: an "orvane" there, or an
// "interpreter/orvane" beside it, is never run, whatever orvane.cnf holds;
// a relative "orvanepath" is read against orvane.cnf's folder. A launch on a
// program that is not a file fails with its path and why, and runs nothing.
import { test, afterEach } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, realpathSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { AdapterFolder, FakeDebugFolder, RawAdapter } from './dap-session.mjs';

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
