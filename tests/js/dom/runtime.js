'use strict';
// A minimal reactive DOM runtime for the behaviour tests: just enough of the helpers that DOM
// output calls to run compiled components in a DOM implementation and watch them update.
//
// Insertion contract: walks into a freshly cloned template count the nodes of the parsed
// template. The compiled statements of one element interleave walks and inserts in document
// order, so inserts that run while a tree is being built are queued and applied once the
// outermost build step has returned; later updates apply at once.

const { createReactive, mergeProps } = require('../shared/reactive');

function createRuntime(document) {
  // ---- Signals and effects -------------------------------------------------------------
  const { createSignal, untrack, batch, defer, effect, memo, computation } = createReactive();

  // ---- Templates and insertion ---------------------------------------------------------
  function template(html, isCustom) {
    let node;
    return () => {
      if (!node) {
        const container = document.createElement('div');
        // An empty `<!>` is a comment for browsers; this DOM's parser needs the long form.
        container.innerHTML = html.replace(/<!>/g, '<!---->');
        node = container.firstChild;
      }
      return node.cloneNode(true);
    };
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
    const job = () => {
      // A placeholder keeps the insertion point when the value renders nothing.
      let current = [];
      const place = (v) => {
        const nodes = toNodes(v, []);
        if (!nodes.length) nodes.push(document.createTextNode(''));
        const anchor = current.length ? current[0] : marker || null;
        for (const n of nodes) parent.insertBefore(n, anchor);
        for (const old of current) if (!nodes.includes(old) && old.parentNode === parent) parent.removeChild(old);
        current = nodes;
      };
      // Tracked even for a plain value: an array may hold accessors (memoised children).
      computation(() => place(value));
    };
    defer(job);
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

  // ---- Hydration walks (used without hydration here) ------------------------------------
  const getNextElement = (tmpl) => tmpl();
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
