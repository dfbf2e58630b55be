'use strict';
// Client for `ast_dump --batch`: one JSON request per line in, one JSON answer per line out, in
// order. A crash or a hang is charged to the request being answered (the oldest one in flight);
// the tool is restarted and the requests queued behind it are sent again.
const { spawn } = require('node:child_process');

class Tool {
  constructor(binary, { timeoutMs = 60000 } = {}) {
    this.binary = binary;
    this.timeoutMs = timeoutMs;
    this.pending = []; // { line, resolve, sent }
    this.child = null;
    this.closed = false;
  }

  start() {
    const child = spawn(this.binary, ['--batch'], { stdio: ['pipe', 'pipe', 'pipe'] });
    this.child = child;
    this.chunks = [];
    this.stderr = '';
    child.stdout.on('data', (chunk) => this.onData(child, chunk));
    child.stderr.on('data', (chunk) => {
      if (this.stderr.length < 4000) this.stderr += chunk.toString();
    });
    child.stdin.on('error', () => {}); // reported through 'exit'
    child.on('exit', (code, signal) => this.onExit(child, code, signal));
    child.on('error', (err) => this.onExit(child, null, err.message));
    for (const p of this.pending) child.stdin.write(p.line);
    this.arm();
  }

  /** Sends one request object; resolves with the answer object (never rejects). */
  request(req) {
    return new Promise((resolve) => {
      const p = { line: `${JSON.stringify(req)}\n`, resolve };
      this.pending.push(p);
      if (!this.child) this.start();
      else this.child.stdin.write(p.line);
      if (this.pending.length === 1) this.arm();
    });
  }

  arm() {
    clearTimeout(this.timer);
    if (!this.pending.length) return;
    this.timer = setTimeout(() => {
      this.fatal = { ok: false, stage: 'timeout', detail: `no answer within ${this.timeoutMs / 1000}s` };
      this.child.kill('SIGKILL');
    }, this.timeoutMs);
  }

  onData(child, chunk) {
    if (child !== this.child) return;
    let start = 0;
    for (;;) {
      const nl = chunk.indexOf(10, start);
      if (nl < 0) break;
      this.chunks.push(chunk.subarray(start, nl));
      const line = Buffer.concat(this.chunks).toString('utf8');
      this.chunks = [];
      start = nl + 1;
      const p = this.pending.shift();
      if (!p) continue;
      let answer;
      try {
        answer = JSON.parse(line);
      } catch (err) {
        answer = { ok: false, stage: 'protocol', detail: `unreadable answer: ${err.message}` };
      }
      p.resolve(answer);
      this.arm();
    }
    if (start < chunk.length) this.chunks.push(chunk.subarray(start));
  }

  onExit(child, code, signal) {
    if (child !== this.child) return;
    clearTimeout(this.timer);
    this.child = null;
    const culprit = this.pending.shift();
    if (culprit) {
      const why = this.fatal || {
        ok: false,
        stage: 'crash',
        detail: `ast_dump exited (${signal ? `signal ${signal}` : `code ${code}`})${this.stderr ? `: ${this.stderr.trim().slice(0, 300)}` : ''}`,
      };
      culprit.resolve(why);
    }
    this.fatal = null;
    if (this.pending.length && !this.closed) this.start();
  }

  close() {
    this.closed = true;
    clearTimeout(this.timer);
    if (this.child) this.child.stdin.end();
  }
}

module.exports = { Tool };
