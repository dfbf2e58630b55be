'use strict';
// The checks run for one input file, per corpus. Each handler gets a task from run.js and a
// context ({ tool, suites, skips }) and returns result rows: [suite, id, status, reason], where
// status is "pass", "fail" or "skip".
const fs = require('node:fs');
const path = require('node:path');
const test262 = require('./test262');
const babel = require('./babel');
const { parseAstShot, parseErrorShot } = require('./shot');
const { parseAcorn, parseReference } = require('./reference');
const { byteToUtf16Mapper, fromOurs, fromReference, forTarget } = require('./normalize');
const { diff } = require('./compare');
const { validateMap } = require('./sourcemap');

function firstError(answer) {
  if (answer.errors && answer.errors.length) {
    const e = answer.errors[0];
    return `${e.message} [${e.start}, ${e.end}]`;
  }
  return `${answer.stage || 'error'}: ${answer.detail || 'failed'}`;
}

/** Why a request failed, for reports. */
function failure(answer) {
  if (answer.stage === 'parse') return `does not parse: ${firstError(answer)}`;
  if (answer.stage === 'reparse') return `printed code does not parse: ${firstError(answer)}`;
  return `${answer.stage}: ${answer.detail || firstError(answer)}`;
}

/** Compares our answer's AST with a reference AST; returns null or the difference. */
function compareAst(answer, text, refAst, target) {
  const ours = forTarget(fromOurs(answer.ast, byteToUtf16Mapper(text)), target, true);
  const ref = forTarget(fromReference(refAst), target);
  return diff(ours, ref);
}

class Rows {
  constructor(suites) {
    this.suites = suites;
    this.rows = [];
  }
  wants(suite) {
    return this.suites.has(suite);
  }
  /** `group` ("positive" or "negative") splits the counts of accept/reject suites. */
  add(suite, id, ok, reason, group) {
    if (this.wants(suite)) this.rows.push([suite, id, ok ? 'pass' : 'fail', ok ? '' : reason, group]);
  }
  skip(suite, id, reason) {
    if (this.wants(suite)) this.rows.push([suite, id, 'skip', reason]);
  }
}

async function roundTrip(ctx, rows, suite, id, req) {
  if (!rows.wants(suite)) return;
  const a = await ctx.tool.request({ ...req, mode: 'roundtrip' });
  rows.add(suite, id, a.ok, a.ok ? '' : failure(a));
}

// ---- test262 ----------------------------------------------------------------------------

async function checkTest262(task, ctx) {
  const rows = new Rows(ctx.suites);
  const source = fs.readFileSync(task.file, 'utf8');
  const meta = test262.readFrontmatter(source);
  const reject = test262.mustReject(meta);
  const variants = test262.variants(meta);
  const skipped = meta.features.find((f) => ctx.skips.test262Features.has(f));
  if (skipped) {
    const why = `feature ${skipped}: ${ctx.skips.test262Features.get(skipped)}`;
    for (const v of variants) rows.skip('test262', task.id + v.variant, why);
    if (!reject) for (const s of ['test262-ast', 'test262-roundtrip']) rows.skip(s, task.id, why);
    return rows.rows;
  }
  const answers = await Promise.all(
    variants.map((v) => ctx.tool.request({ file: task.file, type: 'js', goal: v.goal, prefix: v.prefix, mode: 'ast' })),
  );
  variants.forEach((v, i) => {
    const a = answers[i];
    if (reject) rows.add('test262', task.id + v.variant, !a.ok && a.stage === 'parse', a.ok ? 'accepted, must be rejected' : failure(a), 'negative');
    else rows.add('test262', task.id + v.variant, a.ok, a.ok ? '' : failure(a), 'positive');
  });
  if (reject) return rows.rows;
  const v = variants[0];
  const a = answers[0];
  if (rows.wants('test262-ast')) {
    const text = v.prefix + source;
    const ref = parseAcorn(text, 'js', v.goal);
    if (ref.error) rows.skip('test262-ast', task.id, `acorn rejects it: ${ref.error}`);
    else if (!a.ok) rows.add('test262-ast', task.id, false, failure(a));
    else {
      const d = compareAst(a, text, ref.ast, 'acorn');
      rows.add('test262-ast', task.id, !d, d);
    }
  }
  if (a.ok) await roundTrip(ctx, rows, 'test262-roundtrip', task.id, { file: task.file, type: 'js', goal: v.goal, prefix: v.prefix });
  else rows.add('test262-roundtrip', task.id, false, failure(a));
  return rows.rows;
}

// ---- Babel ------------------------------------------------------------------------------

async function checkBabel(task, ctx) {
  const rows = new Rows(ctx.suites);
  const ts = task.id.startsWith('typescript/');
  const suite = ts ? 'babel-typescript' : 'babel';
  const p = babel.plan(task.id, path.basename(task.file), task.options, ctx.skips.babel, ctx.recoverable, ts);
  if (p.skip) {
    rows.skip(suite, task.id, p.skip);
    if (!ts) rows.skip('babel-ast', task.id, p.skip);
    rows.skip('babel-roundtrip', task.id, p.skip);
    return rows.rows;
  }
  const a = await ctx.tool.request({ file: task.file, type: p.type, goal: p.goal, mode: 'ast' });
  if (p.mustReject) {
    rows.add(suite, task.id, !a.ok && a.stage === 'parse', a.ok ? `accepted, must be rejected (${p.throws})` : failure(a), 'negative');
    return rows.rows;
  }
  rows.add(suite, task.id, a.ok, a.ok ? '' : failure(a), 'positive');
  if (!ts && rows.wants('babel-ast')) {
    const text = fs.readFileSync(task.file, 'utf8');
    let goal = p.goal;
    if (goal === 'unambiguous') goal = a.ok && a.ast ? a.ast.sourceType : /\b(import|export)\b/.test(text) ? 'module' : 'script';
    if (goal === 'commonjs') goal = 'script';
    const ref = parseAcorn(text, p.type, goal);
    if (ref.error) rows.skip('babel-ast', task.id, `acorn rejects it: ${ref.error}`);
    else if (!a.ok) rows.add('babel-ast', task.id, false, failure(a));
    else {
      const d = compareAst(a, text, ref.ast, 'acorn');
      rows.add('babel-ast', task.id, !d, d);
    }
  }
  if (a.ok) await roundTrip(ctx, rows, 'babel-roundtrip', task.id, { file: task.file, type: p.type, goal: p.goal });
  else rows.add('babel-roundtrip', task.id, false, failure(a));
  return rows.rows;
}

// ---- TS-ESTree --------------------------------------------------------------------------

async function checkTsEstree(task, ctx) {
  const rows = new Rows(ctx.suites);
  const type = task.file.endsWith('.tsx') ? 'tsx' : 'ts';
  const dir = path.dirname(task.file);
  const req = { file: task.file, type, goal: 'unambiguous' };
  if (task.error) {
    const shot = parseErrorShot(fs.readFileSync(path.join(dir, 'snapshots', '1-TSESTree-Error.shot'), 'utf8'));
    if (!shot.error) {
      rows.skip('ts-estree', task.id, 'typescript-estree reports no error (only Babel does)');
      return rows.rows;
    }
    const a = await ctx.tool.request({ ...req, mode: 'ast' });
    rows.add('ts-estree', task.id, !a.ok && a.stage === 'parse', a.ok ? `accepted, must be rejected (${shot.error})` : failure(a), 'negative');
    return rows.rows;
  }
  const a = await ctx.tool.request({ ...req, mode: 'ast' });
  rows.add('ts-estree', task.id, a.ok, a.ok ? '' : failure(a), 'positive');
  if (rows.wants('ts-estree-ast')) {
    if (!a.ok) rows.add('ts-estree-ast', task.id, false, failure(a));
    else {
      const text = fs.readFileSync(task.file, 'utf8');
      const snapshot = parseAstShot(fs.readFileSync(path.join(dir, 'snapshots', '1-TSESTree-AST.shot'), 'utf8'));
      const d = compareAst(a, text, snapshot, 'tsestree');
      rows.add('ts-estree-ast', task.id, !d, d);
    }
  }
  if (a.ok) await roundTrip(ctx, rows, 'ts-estree-roundtrip', task.id, req);
  else rows.add('ts-estree-roundtrip', task.id, false, failure(a));
  return rows.rows;
}

// ---- Real-world files and the TypeScript lib files ----------------------------------------

/** How a real-world JavaScript file is parsed: the first of module/script, plain/JSX, that acorn takes. */
function jsPlan(text, ext) {
  const goals = ext === '.mjs' ? ['module'] : ext === '.cjs' ? ['script'] : ['module', 'script'];
  const types = ext === '.jsx' ? ['jsx'] : ['js', 'jsx'];
  let first = null;
  for (const type of types) {
    for (const goal of goals) {
      const ref = parseAcorn(text, type, goal);
      if (!ref.error) return { type, goal, ref };
      first = first || ref.error;
    }
  }
  return { type: ext === '.js' ? 'jsx' : types[0], goal: goals.length > 1 ? 'unambiguous' : goals[0], ref: { error: first } };
}

function fileType(file) {
  if (/\.d\.[mc]?ts$/.test(file)) return 'dts';
  if (file.endsWith('.tsx')) return 'tsx';
  return 'ts';
}

// Texts only: the printer may turn a line comment into a block comment where code follows it.
function commentTexts(comments) {
  return comments.map((c) => c.text).sort();
}

async function checkRealFile(task, ctx) {
  const rows = new Rows(ctx.suites);
  const base = task.suite; // "realworld" or "typescript-lib"
  const text = fs.readFileSync(task.file, 'utf8');
  const ext = path.extname(task.file);
  const js = ['.js', '.jsx', '.mjs', '.cjs'].includes(ext);
  const astSuite = base === 'realworld' ? (js ? 'realworld-js' : 'realworld-ts') : base;
  let plan;
  if (js) plan = jsPlan(text, ext);
  else {
    const type = fileType(task.file);
    plan = { type, goal: 'unambiguous', ref: parseReference(text, type, 'unambiguous', true) };
  }
  const req = { file: task.file, type: plan.type, goal: plan.goal };
  const a = await ctx.tool.request({ ...req, mode: 'ast' });
  const target = js ? 'acorn' : 'tsestree';
  if (plan.ref.error) rows.skip(astSuite, task.id, `reference rejects it: ${plan.ref.error}`);
  else if (!a.ok) rows.add(astSuite, task.id, false, failure(a));
  else {
    const d = compareAst(a, text, plan.ref.ast, target);
    rows.add(astSuite, task.id, !d, d);
  }
  const rt = `${base}-roundtrip`;
  const extra = base === 'realworld' ? ['realworld-comments', 'realworld-sourcemap'] : [];
  if (!a.ok) {
    for (const s of [rt, ...extra]) rows.add(s, task.id, false, failure(a));
    return rows.rows;
  }
  // The round trip is checked twice: by ast_dump against our own parser, and here against the
  // reference parser, which our parser's faults cannot hide from.
  const native = rows.wants(rt) ? await ctx.tool.request({ ...req, mode: 'roundtrip' }) : { ok: true };
  if (!native.ok) rows.add(rt, task.id, false, failure(native));
  if (plan.ref.error) {
    if (native.ok) rows.add(rt, task.id, true);
    for (const s of extra) rows.skip(s, task.id, `reference rejects the input: ${plan.ref.error}`);
    return rows.rows;
  }
  if (!(native.ok && rows.wants(rt)) && !extra.some((s) => rows.wants(s))) return rows.rows;
  const printed = await ctx.tool.request({ ...req, mode: 'print', map: true });
  const out = printed.ok ? parseReference(printed.code, plan.type, plan.goal === 'unambiguous' ? 'module' : plan.goal, true) : null;
  const problem = !printed.ok ? failure(printed) : out.error ? `reference rejects the printed code: ${out.error}` : null;
  if (native.ok) {
    const d = problem || diff(forTarget(fromReference(out.ast), 'roundtrip'), forTarget(fromReference(plan.ref.ast), 'roundtrip'));
    rows.add(rt, task.id, !d, problem || `reference parse of the printed code differs: ${d}`);
  }
  if (problem || !extra.length) {
    for (const s of extra) rows.add(s, task.id, false, problem);
    return rows.rows;
  }
  if (rows.wants('realworld-comments')) {
    const before = commentTexts(plan.ref.comments);
    const after = commentTexts(out.comments);
    const d = diff(after, before);
    rows.add('realworld-comments', task.id, !d, d && `comments differ (${after.length} printed, ${before.length} in the input): ${firstMissing(before, after)}`);
  }
  if (rows.wants('realworld-sourcemap')) {
    const problem = validateMap(printed.map, {
      input: text,
      output: printed.code,
      inputAst: plan.ref.ast,
      outputAst: out.ast,
      sourceName: task.file,
    });
    rows.add('realworld-sourcemap', task.id, !problem, problem);
  }
  return rows.rows;
}

function firstMissing(before, after) {
  const count = new Map();
  for (const c of after) count.set(c, (count.get(c) || 0) + 1);
  for (const c of before) {
    const n = count.get(c) || 0;
    if (!n) return `missing ${JSON.stringify(c.slice(0, 60))}`;
    count.set(c, n - 1);
  }
  for (const [c, n] of count) if (n > 0) return `extra ${JSON.stringify(c.slice(0, 60))}`;
  return 'order';
}

const handlers = { test262: checkTest262, babel: checkBabel, 'ts-estree': checkTsEstree, real: checkRealFile };

module.exports = { handlers };
