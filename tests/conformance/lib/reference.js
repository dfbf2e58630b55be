'use strict';
// The reference parsers used as oracles: acorn (+ acorn-jsx) for JavaScript and JSX,
// typescript-estree for TypeScript. Each returns { ast, comments } or { error }.

let acornParsers = null;
function acorn() {
  if (!acornParsers) {
    const a = require('acorn');
    const jsx = require('acorn-jsx');
    acornParsers = { js: a.Parser, jsx: a.Parser.extend(jsx()) };
  }
  return acornParsers;
}

/** Parses JavaScript (type "js" or "jsx") with acorn; goal "module" or "script". */
function parseAcorn(code, type, goal) {
  const comments = [];
  try {
    const ast = acorn()[type === 'jsx' ? 'jsx' : 'js'].parse(code, {
      ecmaVersion: 'latest',
      sourceType: goal === 'module' ? 'module' : 'script',
      preserveParens: true,
      allowHashBang: true,
      locations: false,
      onComment: (block, text, start, end) => comments.push({ block, text, start, end }),
    });
    return { ast, comments };
  } catch (err) {
    return { error: err.message };
  }
}

let tsEstree = null;
/** Parses TypeScript (type "ts", "tsx" or "dts") with typescript-estree. */
function parseTsEstree(code, type, withComments = false) {
  if (!tsEstree) tsEstree = require('@typescript-eslint/typescript-estree');
  const filePath = type === 'dts' ? 'file.d.ts' : type === 'tsx' ? 'file.tsx' : 'file.ts';
  try {
    const ast = tsEstree.parse(code, {
      filePath,
      jsx: type === 'tsx',
      range: true,
      loc: false,
      comment: withComments,
      tokens: false,
      suppressDeprecatedPropertyWarnings: true,
    });
    const comments = (ast.comments || []).map((c) => ({ block: c.type === 'Block', text: c.value, start: c.range[0], end: c.range[1] }));
    return { ast, comments };
  } catch (err) {
    return { error: err.message };
  }
}

/** The reference parse for one of our file types. */
function parseReference(code, type, goal, withComments = false) {
  if (type === 'js' || type === 'jsx') return parseAcorn(code, type, goal);
  return parseTsEstree(code, type, withComments);
}

module.exports = { parseAcorn, parseTsEstree, parseReference };
