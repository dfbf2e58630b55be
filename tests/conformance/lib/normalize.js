'use strict';
// THE one place where known representation differences between our AST dump and the reference
// parsers are reconciled. Everything else in the harness compares plain trees.
//
// Our dump (tools/ast_dump) → canonical ESTree, in `fromOurs`:
//   - spans: our UTF-8 byte offsets become UTF-16 offsets (`start`/`end`), as the references count;
//     a `span: [s, e]` / `span: {start, end}` / `range: [s, e]` is read the same way.
//   - renamed C++ fields get their ESTree names: isStatic→static, isAwait→await, isConst→const,
//     defaultType→default, ns→namespace, op→operator.
//   - Literal (literalKind, raw, value, number, boolean, flags) → value/raw/regex/bigint;
//     BigInt digits are compared as the decimal value (`0x1_0n` and `16n` agree).
//   - TemplateElement (raw, cooked, cookedValid) → value: {raw, cooked|null}.
//   - ExpressionStatement.directive: empty means "not a directive"; quotes are dropped.
//   - Program.comments and numeric node flags are not part of the tree.
//   - UnaryExpression gets ESTree's constant `prefix: true` (the node table has no field for it).
// References → canonical ESTree, in `fromReference`:
//   - `range: [s, e]` → start/end; `loc` dropped.
//   - regular expression and BigInt `value`s are dropped (they are engine objects); `regex` and
//     `bigint` carry the meaning. Non-finite number values (`1e400`) are dropped; `raw` remains.
//   - JSX text and JSX attribute strings: the references decode character references, we keep
//     them raw by design, so the reference's `value` is replaced by its raw text.
//   - a `bigint` key on anything but a Literal is dropped (acorn-jsx leaves the last BigInt's
//     digits on JSXText nodes).
// Comparison rules, in compare.js: a field missing on one side equals an "empty" value on the other
// (null, false, [], "", and "value" for importKind/exportKind), because ESTree and TS-ESTree differ
// in which defaults they spell out.
// Per target, in `forTarget`:
//   - "tsestree": ParenthesizedExpression nodes are unwrapped (TS-ESTree has none), and the
//     Program's start is not compared (typescript-estree starts it at the first token). Our
//     TemplateElement spans exclude the delimiters, as ESTree's do; TS-ESTree's include the
//     `` ` `` or `}` before and the `` ` `` or `${` after, so ours are widened to match.
//   - "roundtrip": spans, parentheses, and the raw text of strings and directives are ignored,
//     since the printer re-quotes strings.

const RENAMES = {
  isStatic: 'static',
  isAwait: 'await',
  isConst: 'const',
  defaultType: 'default',
  ns: 'namespace',
  op: 'operator',
};

/** Maps UTF-8 byte offsets of `text` to UTF-16 offsets; identity for ASCII text. */
function byteToUtf16Mapper(text) {
  const bytes = Buffer.byteLength(text, 'utf8');
  if (bytes === text.length) return (b) => b;
  const map = new Int32Array(bytes + 1);
  let b = 0;
  for (let u = 0; u < text.length; u++) {
    const c = text.charCodeAt(u);
    let n;
    if (c < 0x80) n = 1;
    else if (c < 0x800) n = 2;
    else if (c >= 0xd800 && c <= 0xdbff && u + 1 < text.length) {
      const d = text.charCodeAt(u + 1);
      if (d >= 0xdc00 && d <= 0xdfff) {
        // An astral character: four bytes, two UTF-16 units.
        for (let k = 0; k < 4; k++) map[b + k] = u;
        b += 4;
        u++;
        continue;
      }
      n = 3;
    } else n = 3;
    for (let k = 0; k < n; k++) map[b + k] = u;
    b += n;
  }
  map[bytes] = text.length;
  return (x) => (x >= 0 && x <= bytes ? map[x] : x);
}

function isNode(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v) && typeof v.type === 'string';
}

function canonicalBigint(text) {
  const digits = String(text).replace(/n$/, '').replace(/_/g, '');
  try {
    return BigInt(digits).toString();
  } catch {
    return digits;
  }
}

function ourSpan(node, toUtf16, out) {
  let s, e;
  if (typeof node.start === 'number') [s, e] = [node.start, node.end];
  else if (Array.isArray(node.span)) [s, e] = node.span;
  else if (node.span && typeof node.span === 'object') [s, e] = [node.span.start, node.span.end];
  else if (Array.isArray(node.range)) [s, e] = node.range;
  if (s !== undefined) {
    out.start = toUtf16(s);
    out.end = toUtf16(e);
  }
}

const SPAN_KEYS = new Set(['start', 'end', 'span', 'range', 'loc']);

function ourLiteral(node, out) {
  out.raw = node.raw;
  if (!('literalKind' in node)) {
    // Already in ESTree form.
    if (node.regex) out.regex = { pattern: node.regex.pattern, flags: node.regex.flags };
    else if (node.bigint !== undefined && node.bigint !== null) out.bigint = canonicalBigint(node.bigint);
    else out.value = node.value;
    return;
  }
  const kind = String(node.literalKind).toLowerCase();
  if (kind.includes('reg')) out.regex = { pattern: node.value, flags: node.flags || '' };
  else if (kind.includes('big')) out.bigint = canonicalBigint(node.value);
  else if (kind.includes('num')) out.value = node.number;
  else if (kind.includes('bool')) out.value = node.boolean;
  else if (kind.includes('null')) out.value = null;
  else out.value = node.value;
}

/** Our dump → canonical tree. `toUtf16` maps our byte offsets. */
function fromOurs(node, toUtf16) {
  if (Array.isArray(node)) return node.map((n) => fromOurs(n, toUtf16));
  if (!isNode(node)) return node;
  const out = { type: node.type };
  ourSpan(node, toUtf16, out);
  if (node.type === 'Literal') {
    ourLiteral(node, out);
    return finishLiteral(out);
  }
  if (node.type === 'TemplateElement' && !('value' in node && typeof node.value === 'object')) {
    const valid = node.cookedValid === undefined ? node.cooked !== null : node.cookedValid;
    out.value = { raw: node.raw, cooked: valid ? node.cooked : null };
    out.tail = node.tail;
    return out;
  }
  for (const key of Object.keys(node)) {
    if (key === 'type' || SPAN_KEYS.has(key)) continue;
    if (key === 'flags' && typeof node.flags === 'number') continue;
    if (node.type === 'Program' && (key === 'comments' || key === 'tokens' || key === 'diagnostics')) continue;
    const name = RENAMES[key] && !(RENAMES[key] in node) ? RENAMES[key] : key;
    out[name] = fromOurs(node[key], toUtf16);
  }
  if (node.type === 'UnaryExpression' && !('prefix' in out)) out.prefix = true;
  if (node.type === 'ExpressionStatement' && 'directive' in out) {
    const d = out.directive;
    if (d === '' || d === null) delete out.directive;
    else if (typeof d === 'string' && d.length >= 2 && (d[0] === '"' || d[0] === "'") && d[d.length - 1] === d[0]) {
      out.directive = d.slice(1, -1);
    }
  }
  return out;
}

function finishLiteral(out) {
  if (typeof out.value === 'number' && !Number.isFinite(out.value)) delete out.value;
  return out;
}

/** acorn or typescript-estree output (or a parsed snapshot) → canonical tree. */
function fromReference(node, parent) {
  if (Array.isArray(node)) return node.map((n) => fromReference(n, parent));
  if (!isNode(node)) return node;
  const out = { type: node.type };
  if (Array.isArray(node.range)) [out.start, out.end] = node.range;
  else if (typeof node.start === 'number') [out.start, out.end] = [node.start, node.end];
  if (node.type === 'Literal') {
    out.raw = node.raw;
    if (node.regex) out.regex = { pattern: node.regex.pattern, flags: node.regex.flags };
    else if (node.bigint !== undefined && node.bigint !== null) out.bigint = canonicalBigint(node.bigint);
    else if (parent && parent.type === 'JSXAttribute' && typeof node.raw === 'string') out.value = node.raw.slice(1, -1);
    else if (typeof node.value === 'bigint') out.bigint = node.value.toString();
    else out.value = node.value;
    return finishLiteral(out);
  }
  for (const key of Object.keys(node)) {
    if (key === 'type' || SPAN_KEYS.has(key) || key === 'parent') continue;
    if (node.type === 'Program' && (key === 'comments' || key === 'tokens')) continue;
    if (key === 'bigint') continue;
    out[key] = fromReference(node[key], node);
  }
  if (node.type === 'JSXText' && typeof node.raw === 'string') out.value = node.raw;
  return out;
}

function unwrapParens(node) {
  while (isNode(node) && node.type === 'ParenthesizedExpression') node = node.expression;
  return node;
}

/**
 * Adjusts a canonical tree for one comparison target: "acorn", "tsestree" or "roundtrip".
 * `ours` is true for our side of the comparison.
 */
function forTarget(node, target, ours = false) {
  if (target === 'acorn') return node;
  const strip = (n) => {
    if (Array.isArray(n)) return n.map(strip);
    if (!isNode(n)) return n;
    n = unwrapParens(n);
    if (!isNode(n)) return n;
    const out = {};
    for (const key of Object.keys(n)) {
      if (target === 'roundtrip' && (key === 'start' || key === 'end')) continue;
      out[key] = strip(n[key]);
    }
    if (target === 'roundtrip') {
      if (n.type === 'Literal' && typeof n.value === 'string') delete out.raw;
    } else if (ours && n.type === 'TemplateElement' && typeof out.start === 'number') {
      out.start -= 1;
      out.end += n.tail ? 1 : 2;
    }
    return out;
  };
  const out = strip(node);
  if (target === 'tsestree' && isNode(out) && out.type === 'Program') delete out.start;
  return out;
}

module.exports = { byteToUtf16Mapper, fromOurs, fromReference, forTarget, isNode };
