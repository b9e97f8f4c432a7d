// Starting ovls for a test and talking to it, as an editor does, through the
// vscode-languageserver-protocol client. Every wait has a deadline, so that
// a hang fails the test instead of blocking the run.
import { spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import {
  createProtocolConnection,
  StreamMessageReader,
  StreamMessageWriter,
} from 'vscode-languageserver-protocol/node';

export const DEADLINE_MS = 10000;

export function ovlsPath() {
  const p = process.env.OVLS;
  if (!p) throw new Error('OVLS must name the ovls executable to test');
  return p;
}

// Rejects when `promise` has not settled within `ms`.
export function within(promise, ms, what) {
  let timer;
  const deadline = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what}: no result within ${ms} ms`)), ms);
  });
  return Promise.race([promise, deadline]).finally(() => clearTimeout(timer));
}

// A running ovls, copied into a folder of its own (it writes beside itself);
// it runs in that folder unless `cwd` names another.
export class Server {
  constructor(args = [], { cwd } = {}) {
    this.dir = mkdtempSync(path.join(tmpdir(), 'ovls-e2e-'));
    this.exe = path.join(this.dir, 'ovls');
    copyFileSync(ovlsPath(), this.exe);
    this.proc = spawn(this.exe, args, { cwd: cwd ?? this.dir, stdio: ['pipe', 'pipe', 'pipe'] });
    this.stderr = '';
    this.proc.stderr.on('data', (d) => { this.stderr += d; });
    // Writes into a pipe the server has closed must not crash the test.
    this.proc.stdin.on('error', () => {});
    this.exit = new Promise((resolve) => {
      this.proc.on('exit', (code, signal) => resolve({ code, signal }));
    });
  }

  // A protocol connection over the server's standard streams.
  connect() {
    this.connection = createProtocolConnection(
      new StreamMessageReader(this.proc.stdout),
      new StreamMessageWriter(this.proc.stdin),
    );
    this.connection.listen();
    return this.connection;
  }

  request(type, params, what = type.method ?? String(type)) {
    return within(this.connection.sendRequest(type, params), DEADLINE_MS, what);
  }

  exited(ms = DEADLINE_MS) {
    return within(this.exit, ms, 'process end');
  }

  // Ends the process whatever state it is in and removes its folder.
  async dispose() {
    this.connection?.dispose();
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      this.proc.kill('SIGKILL');
      await this.exit;
    }
    rmSync(this.dir, { recursive: true, force: true });
  }
}

// One framed message as the wire carries it.
export function frame(body) {
  return `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`;
}

// Collects everything the server writes to its standard output.
export function collectOutput(server) {
  const chunks = [];
  server.proc.stdout.on('data', (d) => chunks.push(d));
  return () => Buffer.concat(chunks).toString('utf8');
}

// Waits until the collected output satisfies `done`.
export async function waitForOutput(read, done, what) {
  const start = Date.now();
  while (!done(read())) {
    if (Date.now() - start > DEADLINE_MS) throw new Error(`${what}: not seen within ${DEADLINE_MS} ms; got ${JSON.stringify(read())}`);
    await new Promise((r) => setTimeout(r, 10));
  }
  return read();
}
