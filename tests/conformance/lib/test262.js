'use strict';
// test262 frontmatter: the few keys a parser needs (negative, flags, features). The YAML in these
// files is regular enough that a line reader is exact for them; a full YAML parser is not needed.

/** Returns { negative: {phase, type} | null, flags: Set, features: string[] }. */
function readFrontmatter(source) {
  const meta = { negative: null, flags: new Set(), features: [] };
  const begin = source.indexOf('/*---');
  if (begin < 0) return meta;
  const end = source.indexOf('---*/', begin);
  if (end < 0) return meta;
  const lines = source.slice(begin + 5, end).split(/\r?\n/);
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    let m;
    if ((m = /^(flags|features):\s*\[(.*)\]\s*$/.exec(line))) {
      setList(meta, m[1], m[2].split(',').map((s) => s.trim()).filter(Boolean));
    } else if ((m = /^(flags|features):\s*$/.exec(line))) {
      const items = [];
      while (i + 1 < lines.length && /^\s+-\s*/.test(lines[i + 1])) items.push(lines[++i].replace(/^\s+-\s*/, '').trim());
      setList(meta, m[1], items);
    } else if (/^negative:\s*$/.test(line)) {
      meta.negative = {};
      while (i + 1 < lines.length && /^\s+\w+:/.test(lines[i + 1])) {
        const [, key, value] = /^\s+(\w+):\s*(.*)$/.exec(lines[++i]);
        meta.negative[key] = value.trim();
      }
    }
  }
  return meta;
}

function setList(meta, key, items) {
  if (key === 'flags') for (const f of items) meta.flags.add(f);
  else meta.features.push(...items);
}

/**
 * The parses a test asks for: [{ variant, goal, prefix }]. Tests without a strictness flag are
 * meant to hold in both modes, so they are parsed as sloppy script and as strict script.
 */
function variants(meta) {
  const f = meta.flags;
  if (f.has('module')) return [{ variant: '', goal: 'module', prefix: '' }];
  if (f.has('raw') || f.has('noStrict')) return [{ variant: '', goal: 'script', prefix: '' }];
  if (f.has('onlyStrict')) return [{ variant: '', goal: 'script', prefix: '"use strict";\n' }];
  return [
    { variant: '', goal: 'script', prefix: '' },
    { variant: ' (strict)', goal: 'script', prefix: '"use strict";\n' },
  ];
}

/** True when the parser must reject the test. Resolution and runtime failures still parse. */
function mustReject(meta) {
  return !!meta.negative && (meta.negative.phase === 'parse' || meta.negative.phase === 'early');
}

module.exports = { readFrontmatter, variants, mustReject };
