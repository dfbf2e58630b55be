'use strict';
// Source map validation with a standard consumer (@jridgewell/trace-mapping): every identifier
// of the printed code must have a mapping at its first character that leads to an identifier of
// the same name in the input. Lines follow ECMAScript line terminators; columns are UTF-16 units.
const { TraceMap, decodedMappings } = require('@jridgewell/trace-mapping');
const { isNode } = require('./normalize');

/** Offsets where each line starts (\r\n, \n, \r, U+2028, U+2029 end a line). */
function lineStarts(text) {
  const starts = [0];
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (c === 10 || c === 0x2028 || c === 0x2029) starts.push(i + 1);
    else if (c === 13) {
      if (text.charCodeAt(i + 1) === 10) i++;
      starts.push(i + 1);
    }
  }
  return starts;
}

function lineOf(starts, offset) {
  let lo = 0;
  let hi = starts.length - 1;
  while (lo < hi) {
    const mid = (lo + hi + 1) >> 1;
    if (starts[mid] <= offset) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

/** Identifier-like nodes of a reference AST: Map start offset → name. */
function identifiers(ast, text) {
  const found = new Map();
  const visit = (n) => {
    if (Array.isArray(n)) return n.forEach(visit);
    if (!isNode(n)) return;
    const start = Array.isArray(n.range) ? n.range[0] : n.start;
    if (n.type === 'Identifier' || n.type === 'JSXIdentifier') {
      // Decorated or escaped names do not start with their own text; they cannot be located.
      if (text.startsWith(n.name, start)) found.set(start, n.name);
    } else if (n.type === 'PrivateIdentifier') {
      // Mapped at its `#`, where the node starts.
      if (text.startsWith(`#${n.name}`, start)) found.set(start, `#${n.name}`);
    }
    for (const key of Object.keys(n)) {
      if (key !== 'parent' && key !== 'loc' && key !== 'range') {
        const v = n[key];
        if (v && typeof v === 'object') visit(v);
      }
    }
  };
  visit(ast);
  return found;
}

/**
 * Checks one printed file. `input` and `output` are the texts, `inputAst`/`outputAst` reference
 * ASTs of both, `sourceName` what the map must name. Returns null or the first problem.
 */
function validateMap(mapText, { input, output, inputAst, outputAst, sourceName }) {
  let raw;
  try {
    raw = JSON.parse(mapText);
  } catch (err) {
    return `map is not JSON: ${err.message}`;
  }
  if (raw.version !== 3) return `version is ${JSON.stringify(raw.version)}`;
  if (!Array.isArray(raw.sources) || raw.sources.length !== 1 || raw.sources[0] !== sourceName) {
    return `sources is ${JSON.stringify(raw.sources)}, expected [${JSON.stringify(sourceName)}]`;
  }
  if (!Array.isArray(raw.sourcesContent) || raw.sourcesContent[0] !== input) return 'sourcesContent is not the input text';
  if (!Array.isArray(raw.names)) return 'names is missing';
  let lines;
  try {
    lines = decodedMappings(new TraceMap(raw));
  } catch (err) {
    return `mappings cannot be decoded: ${err.message}`;
  }
  const inStarts = lineStarts(input);
  const outStarts = lineStarts(output);
  const inIds = identifiers(inputAst, input);
  const outIds = identifiers(outputAst, output);
  for (const [offset, name] of outIds) {
    const line = lineOf(outStarts, offset);
    const column = offset - outStarts[line];
    const segs = lines[line] || [];
    // Segments are sorted by generated column; find the one at exactly this column.
    let lo = 0;
    let hi = segs.length - 1;
    let seg = null;
    while (lo <= hi) {
      const mid = (lo + hi) >> 1;
      if (segs[mid][0] === column) {
        seg = segs[mid];
        break;
      }
      if (segs[mid][0] < column) lo = mid + 1;
      else hi = mid - 1;
    }
    const where = `\`${name}\` at ${line + 1}:${column}`;
    if (!seg || seg.length < 4) return `${where} has no mapping`;
    if (seg[1] !== 0) return `${where} maps to source ${seg[1]}`;
    const origLine = seg[2];
    if (origLine >= inStarts.length) return `${where} maps to line ${origLine + 1}, past the input's end`;
    const origOffset = inStarts[origLine] + seg[3];
    const expected = seg.length >= 5 ? (name[0] === '#' ? '#' : '') + raw.names[seg[4]] : name;
    const found = inIds.get(origOffset);
    if (found !== expected) {
      const text = JSON.stringify(input.slice(origOffset, origOffset + 20));
      return `${where} maps to ${origLine + 1}:${seg[3]} (${text}), not to \`${expected}\``;
    }
  }
  return null;
}

module.exports = { validateMap, lineStarts };
