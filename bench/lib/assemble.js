'use strict';
// One large module made of the real-world corpus's own JSX/TSX files. Compared with the corpus
// run file by file, it shows what file size alone costs: the code is the same, only the number
// of calls differs. (The generated stress file answers a different question: its components are
// denser in nodes and in dynamic JSX than real code, so its MB/s mixes content with size.)
//
// Each file becomes the body of one function, `async function module<N>() { ... }`, so that names
// from different files never meet. What a function body cannot hold is taken out first: imports
// and re-exports are dropped (their names become free references, which a compiler does not
// mind), `export` and `export default` are removed from declarations, a default-exported
// expression or anonymous declaration is kept as `const __default = ...;`, and ambient
// declarations, namespaces and `export =` go. A file is used only if its function, on its own,
// parses cleanly and every compiler of the run accepts it, so the module as a whole is valid.
const path = require('node:path');

function loadTypeScript() {
  try {
    return require('typescript');
  } catch {
    return undefined;
  }
}

/** A stable order that mixes the projects: files sorted by a hash of their corpus path. */
function hashOrder(files, base) {
  const key = (f) => {
    let h = 2166136261;
    const s = path.relative(base, f.file);
    for (let i = 0; i < s.length; i++) h = Math.imul(h ^ s.charCodeAt(i), 16777619) >>> 0;
    return h;
  };
  return files.map((f) => [key(f), f]).sort((a, b) => a[0] - b[0] || (a[1].file < b[1].file ? -1 : 1)).map((x) => x[1]);
}

function has(ts, node, kind) {
  const mods = ts.canHaveModifiers(node) ? ts.getModifiers(node) : undefined;
  return mods ? mods.find((m) => m.kind === kind) : undefined;
}

/** The file's top-level statements as the text of a function body, or undefined to skip it. */
function functionBody(ts, sf, code) {
  const K = ts.SyntaxKind;
  const parts = [];
  for (const st of sf.statements) {
    const start = st.getStart(sf);
    const leading = code.slice(st.pos, start);
    switch (st.kind) {
      case K.ImportDeclaration:
      case K.ExportDeclaration:
      case K.NamespaceExportDeclaration:
      case K.ModuleDeclaration:
        continue;
      case K.ImportEqualsDeclaration:
        continue;
      case K.ExportAssignment:
        if (st.isExportEquals) continue;
        parts.push(`${leading}const __default = ${code.slice(st.expression.getStart(sf), st.expression.end)};`);
        continue;
      default:
        break;
    }
    if (has(ts, st, K.DeclareKeyword)) continue;
    const exp = has(ts, st, K.ExportKeyword);
    if (!exp) {
      parts.push(code.slice(st.pos, st.end));
      continue;
    }
    const def = has(ts, st, K.DefaultKeyword);
    const cut = (def || exp).end;
    const rest = code.slice(cut, st.end).replace(/^\s+/, '');
    const anonymous = def && (st.kind === K.FunctionDeclaration || st.kind === K.ClassDeclaration) && !st.name;
    parts.push(`${leading}${code.slice(start, exp.getStart(sf))}${anonymous ? `const __default = ${rest};` : rest}`);
  }
  return parts.join('');
}

function parsesCleanly(ts, text) {
  const sf = ts.createSourceFile('module.tsx', text, ts.ScriptTarget.Latest, false, ts.ScriptKind.TSX);
  return sf.parseDiagnostics.length === 0;
}

/**
 * Joins corpus files (`{file, code}`) into one TSX module of at least `targetBytes`. `accepts`
 * tells whether every compiler of the run takes a piece. Returns the text, the number of files
 * used and `prefix(bytes)`, the same module cut after the first pieces that reach `bytes` (so a
 * smaller module is the start of the larger one), or undefined when TypeScript (used to find the
 * statements) is not installed.
 */
function assembleModule(files, base, targetBytes, accepts) {
  const ts = loadTypeScript();
  if (!ts) return undefined;
  const parts = ['// Real-world components joined into one module.\n'];
  let size = parts[0].length;
  let used = 0;
  for (const f of hashOrder(files, base)) {
    if (size >= targetBytes) break;
    const kind = f.file.endsWith('.tsx') ? ts.ScriptKind.TSX : ts.ScriptKind.JSX;
    const sf = ts.createSourceFile(f.file, f.code, ts.ScriptTarget.Latest, true, kind);
    if (sf.parseDiagnostics.length) continue;
    const body = functionBody(ts, sf, f.code);
    const piece = `\nexport async function module${used}() {${body}\n}\n`;
    if (!parsesCleanly(ts, piece) || !accepts(piece)) continue;
    parts.push(piece);
    size += Buffer.byteLength(piece);
    used++;
  }
  const prefix = (bytes) => {
    let n = 1;
    let at = parts[0].length;
    for (; n < parts.length && at < bytes; n++) at += Buffer.byteLength(parts[n]);
    // The nearer of the two cuts around `bytes`, keeping at least one piece.
    if (n > 2 && at - bytes > bytes - (at - Buffer.byteLength(parts[n - 1]))) n--;
    return { code: parts.slice(0, n).join(''), files: n - 1 };
  };
  return { code: parts.join(''), files: used, prefix };
}

module.exports = { assembleModule, functionBody };
