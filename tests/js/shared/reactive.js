'use strict';
// The reactive primitives of the test runtimes: signals, computations, effects and memos, and a
// batch that holds back queued jobs until its outermost level ends. The DOM and SSR test
// runtimes build on one instance each, so compiled components read props and signals the same
// way in both.

function createReactive() {
  let listener = null;
  let batchDepth = 0;
  let pending = [];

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
      while (pending.length) {
        const queue = pending;
        pending = [];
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

  /// Runs `job` once the current batch ends, or now (in a batch of its own) outside one.
  function defer(job) {
    if (batchDepth > 0) pending.push(job);
    else batch(job);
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

  return { createSignal, computation, untrack, batch, defer, effect, memo };
}

function resolveSource(s) {
  return typeof s === 'function' ? s() : s;
}

/// Props merged from objects and thunks of objects; later sources win, reads stay lazy.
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

module.exports = { createReactive, mergeProps };
