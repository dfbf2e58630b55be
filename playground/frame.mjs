// Compiler errors for the playground: the code frame under the message and the input range to
// underline. `loc` is the compiler's: 1-based line, 0-based column in UTF-16 units.

/** Offset of `loc` in `code`, clamped to the text. */
export function offsetOf(code, loc) {
  let offset = 0;
  for (let line = 1; line < loc.line; line++) {
    const next = code.indexOf('\n', offset);
    if (next < 0) return code.length;
    offset = next + 1;
  }
  const lineEnd = code.indexOf('\n', offset);
  return Math.min(offset + loc.column, lineEnd < 0 ? code.length : lineEnd);
}

/**
 * The range to underline for an error at `loc`: the word or the one character there; at the
 * end of a line or of the text, the last visible character before it, so there is always
 * something to see.
 */
export function errorRange(code, loc) {
  let from = offsetOf(code, loc);
  const word = /^[\p{ID_Continue}$-]+/u.exec(code.slice(from, from + 200));
  if (word) return [from, from + word[0].length];
  if (from < code.length && code[from] !== '\n' && code[from] !== '\r') return [from, from + 1];
  while (from > 0 && /\s/.test(code[from - 1])) from--;
  return from > 0 ? [from - 1, from] : [0, Math.min(1, code.length)];
}

/** Two lines either side of `loc` with line numbers and a caret under the column. */
export function codeFrame(code, loc) {
  const lines = code.split('\n');
  const first = Math.max(1, loc.line - 2);
  const last = Math.min(lines.length, loc.line + 2);
  const width = String(last).length;
  const out = [];
  for (let n = first; n <= last; n++) {
    const mark = n === loc.line ? '>' : ' ';
    out.push(`${mark} ${String(n).padStart(width)} | ${lines[n - 1]}`);
    if (n === loc.line) {
      const lead = lines[n - 1].slice(0, loc.column).replace(/[^\t]/g, ' ');
      out.push(`  ${' '.repeat(width)} | ${lead}^`);
    }
  }
  return out.join('\n');
}
