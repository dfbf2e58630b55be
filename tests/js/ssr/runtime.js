'use strict';
// A minimal SSR runtime for the behaviour tests: the helpers SSR output calls, rendering to an
// HTML string, on the same reactive primitives as the DOM test runtime.
//
// Rendered HTML travels as `{ t: html }` objects, so that text is escaped exactly once: `escape`
// turns a value into rendered HTML, `ssr` escapes the plain strings it meets (component results
// and fragment texts are values, not HTML). Functions are holes to evaluate when they are
// reached, in document order.
//
// Hydration keys: each `ssrHydrationKey()` call (and each keyed `ssrElement`) writes
// ` data-hk="N"`, N counting from 0 in the order of the calls within one render.

const { createReactive, mergeProps } = require('../shared/reactive');

const VOID = new Set(['area', 'base', 'br', 'col', 'embed', 'hr', 'img', 'input', 'link', 'meta', 'param', 'source', 'track', 'wbr']);

function createRuntime() {
  const reactive = createReactive();
  let nextKey = 0;

  const html = (t) => ({ t });
  const isHtml = (v) => v !== null && typeof v === 'object' && typeof v.t === 'string' && Object.keys(v).length === 1;

  function escapeText(s, attribute) {
    s = s.replace(/&/g, '&amp;').replace(/</g, '&lt;');
    return attribute ? s.replace(/"/g, '&quot;') : s;
  }

  /// The HTML of a value: strings escaped, numbers written, nothing for null, undefined and
  /// booleans, arrays in order, functions called.
  function render(value, attribute = false) {
    while (typeof value === 'function') value = value();
    if (value == null || typeof value === 'boolean') return '';
    if (isHtml(value)) return value.t;
    if (Array.isArray(value)) return value.map((v) => render(v, attribute)).join('');
    return escapeText(String(value), attribute);
  }

  function escape(value, attribute = false) {
    // A function stays a hole: it is called where it is rendered.
    if (typeof value === 'function') return () => escape(value(), attribute);
    return html(render(value, attribute));
  }

  function ssr(parts, ...values) {
    // One value alone is HTML as it is (an element's `innerHTML`): its text, none for null.
    if (!Array.isArray(parts)) return html(parts == null ? '' : String(parts));
    let out = parts[0];
    for (let i = 0; i < values.length; i++) out += render(values[i]) + parts[i + 1];
    return html(out);
  }

  function ssrHydrationKey() {
    return html(` data-hk="${nextKey++}"`);
  }

  function styleText(value) {
    if (value == null || typeof value !== 'object') return value;
    return Object.entries(value)
      .filter(([, v]) => v != null)
      .map(([k, v]) => `${k}:${v}`)
      .join(';');
  }

  function ssrElement(tag, props, children, keyed) {
    let out = `<${tag}`;
    if (keyed) out += ssrHydrationKey().t;
    props = props || {};
    for (const key of Object.keys(props)) {
      if (key === 'children' || key === 'ref' || /^on/.test(key)) continue;
      let value = props[key];
      if (typeof value === 'function' || value == null || value === false) continue;
      if (key === 'style') value = styleText(value);
      const name = key === 'className' ? 'class' : key;
      out += value === true ? ` ${name}` : ` ${name}="${render(value, true)}"`;
    }
    out += '>';
    if (VOID.has(tag)) return html(out);
    out += render(children === undefined ? props.children : children);
    return html(`${out}</${tag}>`);
  }

  // Built-in components, called by the output as plain functions: their HTML in order, so keys
  // inside them are numbered where the call stands.
  function For(props) {
    return (props.each || []).map((item, index) => props.children(item, () => index));
  }
  function Show(props) {
    return props.when ? props.children : props.fallback;
  }

  /// Renders what `fn` returns to an HTML string; hydration keys start at 0.
  function renderToString(fn) {
    nextKey = 0;
    return render(reactive.untrack(fn));
  }

  return {
    createSignal: reactive.createSignal,
    createMemo: reactive.memo,
    untrack: reactive.untrack,
    escape,
    ssr,
    ssrHydrationKey,
    ssrElement,
    mergeProps,
    renderToString,
    For,
    Show,
  };
}

module.exports = { createRuntime };
