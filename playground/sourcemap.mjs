// Source-map lookups for the playground: which input span an output position came from.
// Mappings are decoded once per compile; each generated line keeps its segments in order.

const BASE64 = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
const DIGIT = new Int8Array(128).fill(-1);
for (let i = 0; i < BASE64.length; i++) DIGIT[BASE64.charCodeAt(i)] = i;

/**
 * The `mappings` text as one array per generated line of segments `[generatedColumn,
 * sourceLine, sourceColumn]` (0-based; segments without a source are dropped).
 */
export function decodeMappings(mappings) {
  const lines = [[]];
  let genColumn = 0;
  let srcLine = 0;
  let srcColumn = 0;
  let source = 0;
  let name = 0;
  let i = 0;
  const fields = [];
  while (i < mappings.length) {
    const c = mappings[i];
    if (c === ';') {
      lines.push([]);
      genColumn = 0;
      i++;
      continue;
    }
    if (c === ',') {
      i++;
      continue;
    }
    fields.length = 0;
    while (i < mappings.length && mappings[i] !== ',' && mappings[i] !== ';') {
      let value = 0;
      let shift = 0;
      let digit;
      do {
        digit = DIGIT[mappings.charCodeAt(i++)];
        if (digit < 0 || digit === undefined) throw new Error(`bad mappings character at ${i - 1}`);
        value += (digit & 31) << shift;
        shift += 5;
      } while (digit & 32);
      fields.push(value & 1 ? -(value >>> 1) : value >>> 1);
    }
    genColumn += fields[0];
    if (fields.length >= 4) {
      source += fields[1];
      srcLine += fields[2];
      srcColumn += fields[3];
      if (fields.length >= 5) name += fields[4];
      lines[lines.length - 1].push([genColumn, srcLine, srcColumn]);
    }
  }
  return lines;
}

/**
 * For the output position (0-based line and column): the output span of the segment under it
 * and the input span it maps to, as `{ output: [line, from, to], input: [line, from, to] }`, or
 * null where nothing maps. `to` is null when the span runs to the end of its line. The input
 * span ends where the next mapped input position on that line begins.
 */
export function spanAt(lines, line, column) {
  const segments = lines[line];
  if (!segments || !segments.length) return null;
  let k = -1;
  for (let lo = 0, hi = segments.length - 1; lo <= hi; ) {
    const mid = (lo + hi) >> 1;
    if (segments[mid][0] <= column) {
      k = mid;
      lo = mid + 1;
    } else hi = mid - 1;
  }
  if (k < 0) return null;
  const [genColumn, srcLine, srcColumn] = segments[k];
  const outputEnd = k + 1 < segments.length ? segments[k + 1][0] : null;
  let inputEnd = null;
  for (const segs of lines) {
    for (const s of segs) {
      if (s[1] === srcLine && s[2] > srcColumn && (inputEnd === null || s[2] < inputEnd)) inputEnd = s[2];
    }
  }
  return { output: [line, genColumn, outputEnd], input: [srcLine, srcColumn, inputEnd] };
}
