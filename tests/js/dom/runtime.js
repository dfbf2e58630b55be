'use strict';
// A minimal reactive DOM runtime for the behaviour tests: just enough of the helpers that DOM
// output calls to run compiled components in a DOM implementation and watch them update.
//
// Insertion contract: walks into a freshly cloned template count the nodes of the parsed
// template. The compiled statements of one element interleave walks and inserts in document
// order, so inserts that run while a tree is being built are queued and applied once the
// outermost build step has returned; later updates apply at once.

function createRuntime(document) {
  // ---- Signals and effects -------------------------------------------------------------
  let listener = null;
  let batchDepth = 0;
  let pendingInserts = [];

  function createSignal(value) {
    const subscribers = new Set();
    const read = () => {
      if (listener) {
        subscribers.add(listener);
        listener.sources.add(subscribers);
      }
      return value;
    };
    const write = (next) => {
      value = typeof next === 'function' ? next(value) : next;
      batch(() => {
        for (const sub of [...subscribers]) sub.run();
      });
    };
    return [read, write];
  }

  function computation(fn) {
    const c = {
      sources: new Set(),
      run() {
        for (const s of c.sources) s.delete(c);
        c.sources.clear();
        const prev = listener;
        listener = c;
        try {
          fn();
        } finally {
          listener = prev;
        }
      },
    };
    c.run();
    return c;
  }

  function untrack(fn) {
    const prev = listener;
    listener = null;
    try {
      return fn();
    } finally {
      listener = prev;
    }
  }

  function batch(fn) {
    batchDepth++;
    let result;
    try {
      result = fn();
    } finally {
      batchDepth--;
    }
    if (batchDepth === 0) {
      while (pendingInserts.length) {
        const queue = pendingInserts;
        pendingInserts = [];
        batchDepth++;
        try {
          for (const job of queue) job();
        } finally {
          batchDepth--;
        }
      }
    }
    return result;
  }

  // effect(compute, apply): apply(value, previous) whenever compute's sources change.
  function effect(compute, apply) {
    let prev;
    computation(() => {
      const v = compute();
      untrack(() => apply(v, prev));
      prev = v;
    });
  }

  function memo(fn) {
    const [read, write] = createSignal(undefined);
    computation(() => {
      const v = fn();
      untrack(() => write(() => v));
    });
    return read;
  }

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
    if (batchDepth > 0) pendingInserts.push(job);
    else batch(job);
  }

  function render(fn, container) {
    batch(() => toNodes(fn(), []).forEach((n) => container.appendChild(n)));
  }

  // ---- Components ----------------------------------------------------------------------
  function createComponent(Comp, props) {
    return batch(() => untrack(() => Comp(props)));
  }

  function resolveSource(s) {
    return typeof s === 'function' ? s() : s;
  }

  function mergeProps(...sources) {
    const keys = () => {
      const all = new Set();
      for (const s of sources) for (const k of Object.keys(resolveSource(s) || {})) all.add(k);
      return [...all];
    };
    return new Proxy(
      {},
      {
        get(_, key) {
          for (let i = sources.length - 1; i >= 0; i--) {
            const s = resolveSource(sources[i]);
            if (s && key in s) return s[key];
          }
          return undefined;
        },
        has(_, key) {
          return keys().includes(key);
        },
        ownKeys() {
          return keys();
        },
        getOwnPropertyDescriptor(_, key) {
          return { enumerable: true, configurable: true, get: () => this.get(_, key) };
        },
      },
    );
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
