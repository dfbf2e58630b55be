'use strict';
// A minimal reactive DOM runtime for the behaviour tests: just enough of the helpers that DOM
// output calls to run compiled components in a DOM implementation and watch them update.
//
// Insertion contract: walks into a freshly cloned template count the nodes of the parsed
// template. The compiled statements of one element interleave walks and inserts in document
// order, so inserts that run while a tree is being built are queued and applied once the
// outermost build step has returned; later updates apply at once.
//
// Hydration (`hydrate(fn, container)`): the container holds server HTML whose claimed elements
// carry `data-hk` keys. While it runs, `getNextElement` takes over the server's element for the
// next key instead of cloning its template, and makes its children the template's: the
// template's own elements are the server's unkeyed ones, kept in place; text and comments are
// the template's again, and keyed elements are set aside for the insert that claims them. An
// insert resolves its value at once, so elements are claimed in the order the compiled
// statements run, and places it with the other queued inserts.

const { createReactive, mergeProps } = require('../shared/reactive');

function createRuntime(document) {
  // ---- Signals and effects -------------------------------------------------------------
  const { createSignal, untrack, batch, defer, effect, memo, computation } = createReactive();

  // ---- Templates and insertion ---------------------------------------------------------
  const KEY = 'data-hk';
  let hydration = null; // { keys: Map<key, element>, next } while hydrate() runs

  function template(html, isCustom) {
    let node;
    const parsed = () => {
      if (!node) {
        const container = document.createElement('div');
        // An empty `<!>` is a comment for browsers; this DOM's parser needs the long form.
        container.innerHTML = html.replace(/<!>/g, '<!---->');
        node = container.firstChild;
      }
      return node;
    };
    const clone = () => parsed().cloneNode(true);
    // Hydration reads the parsed template's shape without cloning it.
    clone.parsed = parsed;
    return clone;
  }

  function toNodes(value, out) {
    while (typeof value === 'function') value = value();
    if (value == null || typeof value === 'boolean') return out;
    if (Array.isArray(value)) {
      for (const v of value) toNodes(v, out);
      return out;
    }
    if (typeof value === 'object' && 'nodeType' in value) {
      out.push(value);
      return out;
    }
    out.push(document.createTextNode(String(value)));
    return out;
  }

  function insert(parent, value, marker) {
    // A placeholder keeps the insertion point when the value renders nothing.
    let current = [];
    const place = (nodes) => {
      if (!nodes.length) nodes.push(document.createTextNode(''));
      const anchor = current.length ? current[0] : marker || null;
      for (const n of nodes) parent.insertBefore(n, anchor);
      for (const old of current) if (!nodes.includes(old) && old.parentNode === parent) parent.removeChild(old);
      current = nodes;
    };
    if (hydration) {
      // Resolved now (claiming in statement order), placed with the queued inserts; an update
      // that comes first wins over the queued placement.
      let first = true;
      let placed = false;
      computation(() => {
        const nodes = toNodes(value, []);
        if (!first) {
          placed = true;
          place(nodes);
          return;
        }
        first = false;
        defer(() => placed || place(nodes));
      });
      return;
    }
    // Tracked even for a plain value: an array may hold accessors (memoised children).
    defer(() => computation(() => place(toNodes(value, []))));
  }

  function render(fn, container) {
    batch(() => toNodes(fn(), []).forEach((n) => container.appendChild(n)));
  }

  // ---- Components ----------------------------------------------------------------------
  function createComponent(Comp, props) {
    return batch(() => untrack(() => Comp(props)));
  }

  function callRef(r, el) {
    if (typeof r === 'function') r(el);
    else if (Array.isArray(r)) r.forEach((f) => f(el));
  }
  const ref = (thunk, el) => callRef(untrack(thunk), el);
  // use(directive, el, accessor): the directive runs once with the element and an accessor of
  // its value; whatever it reads through the accessor inside its own effects stays live.
  const use = (directive, el, accessor) => untrack(() => directive(el, accessor));
  const applyRef = (r, el) => callRef(r, el);

  // ---- Built-in components (unkeyed: a change renders the whole list again) -------------
  function For(props) {
    return () => (props.each || []).map((item, index) => props.children(item, () => index));
  }
  function Show(props) {
    return () => (props.when ? props.children : props.fallback);
  }

  // ---- Attributes, classes, styles -----------------------------------------------------
  function setAttribute(el, name, value) {
    if (value == null || value === false) el.removeAttribute(name);
    else el.setAttribute(name, String(value));
  }
  function setAttributeNS(el, ns, name, value) {
    if (value == null) el.removeAttributeNS(ns, name.split(':').pop());
    else el.setAttributeNS(ns, name, String(value));
  }
  function className(el, value) {
    el.className = value == null ? '' : String(value);
  }
  function setStyleProperty(el, name, value) {
    if (value == null) el.style.removeProperty(name);
    else el.style.setProperty(name, String(value));
  }
  function style(el, value, prev) {
    if (typeof value === 'string') {
      el.setAttribute('style', value);
      return;
    }
    if (prev && typeof prev === 'object') for (const k of Object.keys(prev)) if (!value || !(k in value)) setStyleProperty(el, k, null);
    if (value) for (const k of Object.keys(value)) setStyleProperty(el, k, value[k]);
  }

  // ---- Events --------------------------------------------------------------------------
  // Delegation as a real runtime does it: a delegated handler is only stored on the node, and
  // only the events registered through delegateEvents are listened for on the document.
  function addEvent(el, name, handler, delegate) {
    if (delegate) {
      if (Array.isArray(handler)) {
        el[`$$${name}`] = handler[0];
        el[`$$${name}Data`] = handler[1];
      } else el[`$$${name}`] = handler;
    } else if (Array.isArray(handler)) {
      el.addEventListener(name, (e) => handler[0](handler[1], e));
    } else el.addEventListener(name, handler);
  }

  const delegated = new Set();
  function delegateEvents(names) {
    for (const name of names) {
      if (delegated.has(name)) continue;
      delegated.add(name);
      document.addEventListener(name, (e) => {
        const key = `$$${name}`;
        for (let node = e.target; node; node = node.parentNode) {
          const handler = node[key];
          if (handler && !node.disabled) {
            const data = node[`${key}Data`];
            if (data !== undefined) handler.call(node, data, e);
            else handler.call(node, e);
            if (e.cancelBubble) break;
          }
        }
      });
    }
  }

  function spread(el, props, hasChildren) {
    for (const key of Object.keys(props)) {
      if (key === 'ref') {
        callRef(props.ref, el);
      } else if (key === 'children') {
        if (!hasChildren) insert(el, () => props.children);
      } else if (key.startsWith('on')) {
        addEvent(el, key.slice(2).toLowerCase(), props[key], false);
      } else {
        effect(
          () => props[key],
          (v, p) => {
            if (key === 'class' || key === 'className') className(el, v);
            else if (key === 'style') style(el, v, p);
            else setAttribute(el, key, v);
          },
        );
      }
    }
  }

  // ---- Hydration ------------------------------------------------------------------------
  /// Renders `fn` over the server HTML in `container`, taking over its elements.
  function hydrate(fn, container) {
    const keys = new Map();
    for (const el of container.querySelectorAll(`[${KEY}]`)) {
      const key = el.getAttribute(KEY);
      if (keys.has(key)) throw new Error(`hydration: the server wrote key ${key} twice`);
      keys.set(key, el);
    }
    hydration = { keys, next: 0 };
    try {
      batch(() => {
        const nodes = toNodes(fn(), []);
        // The server's nodes that are already in place stay where they are.
        for (const n of [...container.childNodes]) if (!nodes.includes(n)) container.removeChild(n);
        let cursor = container.firstChild;
        for (const n of nodes) {
          if (n === cursor) cursor = cursor.nextSibling;
          else container.insertBefore(n, cursor);
        }
      });
      if (hydration.next !== keys.size) throw new Error(`hydration: the server wrote ${keys.size} keys, the client claimed ${hydration.next}`);
    } finally {
      hydration = null;
    }
  }

  function getNextElement(tmpl) {
    if (!hydration) return tmpl();
    const key = String(hydration.next++);
    const el = hydration.keys.get(key);
    const shape = tmpl.parsed();
    if (!el) throw new Error(`hydration: no server element has key ${key} (the client claims a <${shape.localName}>)`);
    if (el.tagName !== shape.tagName) throw new Error(`hydration: key ${key} is a <${el.localName}> on the server, the client claims a <${shape.localName}>`);
    adopt(el, shape, key);
    return el;
  }

  /// Gives `el` the child nodes of the template node `shape`, keeping the server's elements.
  function adopt(el, shape, key) {
    const own = (n) => n.nodeType === 1 && !n.hasAttribute(KEY);
    const drop = (n) => {
      const next = n.nextSibling;
      el.removeChild(n);
      return next;
    };
    let cursor = el.firstChild;
    for (const t of shape.childNodes) {
      if (t.nodeType !== 1) {
        el.insertBefore(t.cloneNode(false), cursor);
        continue;
      }
      while (cursor && !own(cursor)) cursor = drop(cursor);
      if (!cursor || cursor.tagName !== t.tagName) {
        const found = cursor ? `<${cursor.localName}>` : 'nothing';
        throw new Error(`hydration: in the element of key ${key}, the server has ${found} where the template has <${t.localName}>`);
      }
      adopt(cursor, t, key);
      cursor = cursor.nextSibling;
    }
    while (cursor) {
      if (own(cursor)) throw new Error(`hydration: in the element of key ${key}, the server has an extra <${cursor.localName}>`);
      cursor = drop(cursor);
    }
  }

  const getFirstChild = (node) => node.firstChild;
  const getNextSibling = (node) => node.nextSibling;
  const runHydrationEvents = () => {};
  const owner = {};
  const getOwner = () => owner;

  return {
    createSignal,
    effect,
    memo,
    template,
    insert,
    render,
    createComponent,
    mergeProps,
    ref,
    use,
    applyRef,
    setAttribute,
    setAttributeNS,
    className,
    style,
    setStyleProperty,
    addEvent,
    delegateEvents,
    spread,
    getNextElement,
    hydrate,
    getFirstChild,
    getNextSibling,
    runHydrationEvents,
    getOwner,
    untrack,
    For,
    Show,
  };
}

module.exports = { createRuntime };
