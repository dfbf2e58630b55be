'use strict';
// The benchmark's pathological inputs must have the shape their rows claim (they are parsed
// again here), and its target table must judge each form, each mode and each pool size from the
// figures of the run.
const test = require('node:test');
const assert = require('node:assert');
const ts = require('typescript');
const stress = require('../../bench/lib/stress');
const { targets } = require('../../bench/lib/report');

function parse(code) {
  const sf = ts.createSourceFile('a.jsx', code, ts.ScriptTarget.Latest, true, ts.ScriptKind.JSX);
  assert.deepStrictEqual(sf.parseDiagnostics.map((d) => d.messageText), []);
  return sf;
}

function find(node, pred, out = []) {
  if (pred(node)) out.push(node);
  node.forEachChild((c) => {
    find(c, pred, out);
  });
  return out;
}

const tagOf = (n) => (ts.isJsxElement(n) ? n.openingElement : n).tagName.getText();

test('the pathological generators build the forms they are named for, the same each time', () => {
  const attrs = parse(stress.longAttributes(700));
  const withAttrs = find(attrs, (n) => ts.isJsxOpeningElement(n) || ts.isJsxSelfClosingElement(n));
  assert.deepStrictEqual(withAttrs.map((n) => [n.tagName.getText(), n.attributes.properties.filter(ts.isJsxAttribute).length]), [['div', 700], ['section', 700], ['Widget', 700]]);
  assert.strictEqual(withAttrs[1].attributes.properties.filter(ts.isJsxSpreadAttribute).length, 1);
  assert.ok(withAttrs[0].attributes.properties.some((p) => p.initializer && ts.isJsxExpression(p.initializer)), 'dynamic attributes are mixed in');

  const siblings = parse(stress.manySiblings(1200));
  const parents = find(siblings, (n) => ts.isJsxElement(n) && ['ul', 'Frame'].includes(tagOf(n)));
  const counted = (el) => el.children.filter((c) => !(ts.isJsxText(c) && c.containsOnlyTriviaWhiteSpaces)).length;
  assert.deepStrictEqual(parents.map((p) => [tagOf(p), counted(p)]), [['ul', 1200], ['Frame', 1200]]);

  const chains = parse(stress.conditionalChains(400));
  const depth = (n, kind, next) => (n && n.kind === kind ? 1 + depth(next(n), kind, next) : 0);
  const outer = find(chains, (n) => ts.isConditionalExpression(n) && !ts.isConditionalExpression(n.parent));
  assert.deepStrictEqual(outer.map((n) => depth(n, ts.SyntaxKind.ConditionalExpression, (c) => c.whenFalse)), [400, 400]);
  const and = find(chains, (n) => ts.isBinaryExpression(n) && !ts.isBinaryExpression(n.parent));
  assert.strictEqual(depth(and[0], ts.SyntaxKind.BinaryExpression, (b) => b.left), 400);

  parse(stress.deepNesting(120, 2));
  assert.strictEqual(stress.manySiblings(50), stress.manySiblings(50));
});

test('targets: each mode against the corpus per byte, the scaling ladder, and the pool by core count', () => {
  const row = (tool, mbPerSecond) => ({ tool, family: tool.startsWith('weftline') ? 'ours' : 'peer', sourceMap: true, mbPerSecond, seconds: [1] });
  const modes = (mb) => ['dom', 'ssr', 'universal'].map((m, i) => row(`weftline ${m} +map`, mb[i]));
  const run = {
    sets: [
      { id: 'realworld-jsx', rows: [...modes([60, 60, 60]), row('oxc-transform +map', 30)] },
      { id: 'stress-siblings', rows: [...modes([20, 40, 31]), row('oxc-transform +map', 15)] },
      { id: 'scale-1x', rows: modes([50, 50, 50]) },
      { id: 'stress-realworld', rows: modes([45, 39, 50]) },
    ],
    pool: {
      cores: 4,
      points: [
        { threads: 2, value: 2.1, ours: { speedup: 1.9 }, oxc: { speedup: 1.8 } },
        { threads: 8, value: 1.5, ours: { speedup: 2.5 }, oxc: { speedup: 3 } },
      ],
    },
  };
  const byGoal = new Map(targets(run).map((t) => [t.goal, t]));
  const get = (goal) => {
    assert.ok(byGoal.has(goal), goal);
    return byGoal.get(goal);
  };
  const cases = [
    ['many siblings, dom: time per byte <= 2x the corpus\'s', 3, /^missed \(oxc-transform 2\.00x\)$/],
    ['many siblings, ssr: time per byte <= 2x the corpus\'s', 1.5, /^met/],
    ['real-world JSX/TSX, ssr: ours >= 2x oxc-transform +map', 2, /^met/],
    ['scaling, dom: joined real-world module, MB/s at 16x within 20% of 1x', 0.9, /^met$/],
    ['scaling, ssr: joined real-world module, MB/s at 16x within 20% of 1x', 0.78, /^missed$/],
    ['worker pool, 2 threads: ours >= 2.0x oxc-transform +map (real-world JSX/TSX)', 2.1, /^met \(speed-up over 1 thread: ours 1\.90x/],
    ['worker pool, 8 threads: ours >= 2.0x oxc-transform +map (real-world JSX/TSX)', 1.5, /^not meaningful: 8 threads on 4 cores; missed/],
  ];
  for (const [goal, value, status] of cases) {
    const t = get(goal);
    assert.ok(Math.abs(t.value - value) < 1e-9, `${goal}: ${t.value}`);
    assert.match(t.status, status, goal);
  }
  assert.match(get('worker pool, 4 threads: ours >= 2.0x oxc-transform +map (real-world JSX/TSX)').status, /^not measured/);
  assert.match(get('conditional chains, universal: time per byte <= 2x the corpus\'s').status, /^not measured/);
});
