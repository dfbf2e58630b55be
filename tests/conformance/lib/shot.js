'use strict';
// Reader for the TS-ESTree snapshot files (`*.shot`): a pretty-printed value where objects may
// carry a constructor name (`Identifier { ... }`), keys are bare, strings are double-quoted with
// nothing escaped, BigInts end in `n` and trailing commas abound.

class ShotReader {
  constructor(text) {
    this.s = text;
    this.i = 0;
  }

  fail(what) {
    throw new Error(`shot: ${what} at offset ${this.i}: ${JSON.stringify(this.s.slice(this.i, this.i + 30))}`);
  }

  ws() {
    const s = this.s;
    while (this.i < s.length && /\s/.test(s[this.i])) this.i++;
  }

  value() {
    this.ws();
    const s = this.s;
    const c = s[this.i];
    if (c === '{') return this.object();
    if (c === '[') return this.array();
    if (c === '"') return this.string();
    if (c === '/') return this.regex();
    let m = /^(-?(?:\d+(?:\.\d*)?(?:e[+-]?\d+)?|Infinity|NaN))(n?)/.exec(s.slice(this.i, this.i + 400));
    if (m) {
      this.i += m[0].length;
      return m[2] ? BigInt(m[1]) : Number(m[1]);
    }
    m = /^[A-Za-z_$][\w$]*/.exec(s.slice(this.i, this.i + 200));
    if (!m) this.fail('value expected');
    this.i += m[0].length;
    switch (m[0]) {
      case 'null': return null;
      case 'undefined': return undefined;
      case 'true': return true;
      case 'false': return false;
      default:
        // A constructor name before an object or array: `Identifier {`, `Array [`.
        this.ws();
        if (s[this.i] === '{') return this.object();
        if (s[this.i] === '[') return this.array();
        return this.fail(`unknown word ${m[0]}`);
    }
  }

  string() {
    // Nothing is escaped: a string ends at the first quote that ends its line (every value is
    // followed by `,` and a newline in this format).
    const s = this.s;
    const re = /",?\r?\n/g;
    re.lastIndex = this.i + 1;
    const m = re.exec(s);
    if (!m) this.fail('unterminated string');
    const out = s.slice(this.i + 1, m.index);
    this.i = m.index + 1;
    return out;
  }

  regex() {
    const m = /^\/((?:[^/\\\n[]|\\.|\[(?:[^\]\\]|\\.)*\])*)\/([a-z]*)/.exec(this.s.slice(this.i, this.i + 10000));
    if (!m) this.fail('bad regular expression');
    this.i += m[0].length;
    return { regexPattern: m[1], regexFlags: m[2] };
  }

  object() {
    const s = this.s;
    const out = {};
    this.i++;
    for (;;) {
      this.ws();
      if (s[this.i] === '}') {
        this.i++;
        return out;
      }
      let key;
      if (s[this.i] === '"') {
        const end = s.indexOf('":', this.i + 1);
        if (end < 0) this.fail('key expected');
        key = s.slice(this.i + 1, end);
        this.i = end + 1;
      } else {
        const m = /^[A-Za-z_$][\w$]*/.exec(s.slice(this.i, this.i + 200));
        if (!m) this.fail('key expected');
        key = m[0];
        this.i += key.length;
      }
      this.ws();
      if (s[this.i] !== ':') this.fail('`:` expected');
      this.i++;
      out[key] = this.value();
      this.ws();
      if (s[this.i] === ',') this.i++;
    }
  }

  array() {
    const s = this.s;
    const out = [];
    this.i++;
    for (;;) {
      this.ws();
      if (s[this.i] === ']') {
        this.i++;
        return out;
      }
      out.push(this.value());
      this.ws();
      if (s[this.i] === ',') this.i++;
    }
  }
}

/** Parses the AST snapshot text (the whole file is one value). */
function parseAstShot(text) {
  const r = new ShotReader(text);
  const v = r.value();
  return v;
}

/**
 * Reads an error snapshot: { error: message } when typescript-estree reports one, or
 * { error: null } for "NO ERROR" (the case is an error only for Babel).
 */
function parseErrorShot(text) {
  if (/^NO ERROR\s*$/m.test(text)) return { error: null };
  const m = /^\s+\|\s*\^+\s*(.*)$/m.exec(text);
  return { error: m ? m[1] : /TSError/.test(text) ? 'error' : null };
}

module.exports = { parseAstShot, parseErrorShot };
