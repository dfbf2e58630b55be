'use strict';
// An in-memory renderer for the universal output's behaviour tests: the helpers that universal
// output calls, over a plain node tree, on the reactive primitives of the DOM test runtime (so
// signals made through either runtime drive both), with a serializer that writes a tree the way
// an HTML page would show it.
//
// Nodes are plain objects: elements `{ tag, props, children, parent }`, text `{ text, parent }`.
// Nodes of a real DOM (the DOM side of dynamic mode) may be inserted as children too.

const { createRuntime } = require('../dom/runtime');

/// `overlay`: a DOM element that shows the real DOM nodes inserted into the tree (the DOM side
/// of dynamic mode), as a scene renderer shows HTML overlays; events on them then reach the
/// document.
function createRenderer(base = createRuntime(null), { overlay = null } = {}) {
  const { effect, untrack, createComponent, mergeProps } = base;
  // Parents of real DOM nodes in this tree (their own parentNode is the overlay's).
  const foreignParent = new WeakMap();
  const isForeign = (node) => typeof node.nodeType === 'number';

  /// Every setProp call, in order: tests check that a prop is applied once.
  const propLog = [];

  function createElement(tag) {
    return { tag, props: {}, children: [], parent: null };
  }

  function createTextNode(text) {
    return { text: String(text), parent: null };
  }

  const parentOf = (node) => (isForeign(node) ? foreignParent.get(node) : node.parent);

  function removeNode(parent, node) {
    const i = parent.children.indexOf(node);
    if (i >= 0) parent.children.splice(i, 1);
    if (isForeign(node)) {
      foreignParent.delete(node);
      if (node.parentNode) node.parentNode.removeChild(node);
    } else {
      node.parent = null;
    }
  }

  function insertNode(parent, node, anchor) {
    if (node == null || typeof node !== 'object') throw new TypeError(`insertNode expects a node, got ${typeof node}`);
    const old = parentOf(node);
    if (old) removeNode(old, node);
    const at = anchor ? parent.children.indexOf(anchor) : -1;
    if (at >= 0) parent.children.splice(at, 0, node);
    else parent.children.push(node);
    if (isForeign(node)) {
      foreignParent.set(node, parent);
      if (overlay) overlay.appendChild(node);
    } else {
      node.parent = parent;
    }
  }

  function setProp(node, name, value) {
    propLog.push({ node, name, value });
    if (name === 'ref') {
      if (typeof value === 'function') value(node);
      return;
    }
    node.props[name] = value;
  }

  const isNode = (v) => typeof v === 'object' && v !== null && ('tag' in v || 'text' in v || 'nodeType' in v);

  // Resolves an inserted value to nodes: functions are called (and so tracked), arrays
  // flattened, nothing for null, undefined and booleans, text nodes for everything else.
  function toNodes(value, out) {
    while (typeof value === 'function') value = value();
    if (value == null || typeof value === 'boolean') return out;
    if (Array.isArray(value)) {
      for (const v of value) toNodes(v, out);
      return out;
    }
    out.push(isNode(value) ? value : createTextNode(value));
    return out;
  }

  function insert(parent, value, marker) {
    let current = [];
    effect(
      () => toNodes(value, []),
      (nodes) => {
        // A placeholder keeps the insertion point when the value renders nothing.
        if (!nodes.length) nodes.push(createTextNode(''));
        const anchor = current.length ? current[0] : marker || null;
        for (const n of nodes) insertNode(parent, n, anchor);
        for (const old of current) if (!nodes.includes(old) && parentOf(old) === parent) removeNode(parent, old);
        current = nodes;
      },
    );
  }

  function spread(node, props, hasChildren) {
    for (const key of Object.keys(props)) {
      if (key === 'children') {
        if (!hasChildren) insert(node, () => props.children);
      } else {
        effect(
          () => props[key],
          (v) => setProp(node, key, v),
        );
      }
    }
  }

  // Builds the tree once, as a page's entry point does: only what the compiled code made live
  // updates afterwards.
  function render(fn, root = createElement('root')) {
    const value = untrack(fn);
    insert(root, value);
    return root;
  }

  return {
    ...base,
    createElement,
    createTextNode,
    insertNode,
    insert,
    setProp,
    spread,
    createComponent,
    mergeProps,
    untrack,
    render,
    propLog,
  };
}

// ---- Serializer ------------------------------------------------------------------------------

const escapeText = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttribute = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;');

function attributeText(name, value) {
  return value === '' ? ` ${name}=""` : ` ${name}="${escapeAttribute(value)}"`;
}

/// A prop as an attribute would show it: functions (handlers, refs), false and nothing show
/// nothing, true an empty value, a style object its declarations.
function propText(name, value) {
  if (value == null || value === false || typeof value === 'function' || name === 'children') return null;
  if (value === true) return '';
  if (name === 'style' && typeof value === 'object') {
    return Object.entries(value)
      .filter(([, v]) => v != null)
      .map(([k, v]) => `${k}:${v}`)
      .join(';');
  }
  return String(value);
}

/// HTML text of a node tree: attributes sorted by name, text escaped, empty text nodes and
/// comments (insertion markers) left out. Serializes this renderer's nodes and DOM nodes alike,
/// so a DOM page and a universal tree can be compared.
function serialize(node) {
  if (Array.isArray(node)) return node.map(serialize).join('');
  if (node.nodeType === 3) return escapeText(node.data);
  if (node.nodeType === 8) return '';
  if (node.nodeType === 1) {
    const attrs = [...node.attributes]
      .map((a) => [a.name, a.value])
      .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
    const tag = node.localName;
    return `<${tag}${attrs.map(([n, v]) => attributeText(n, v)).join('')}>${serialize([...node.childNodes])}</${tag}>`;
  }
  if (node.nodeType === 11) return serialize([...node.childNodes]);
  if ('text' in node) return escapeText(node.text);
  const attrs = Object.keys(node.props)
    .sort()
    .map((n) => [n, propText(n, node.props[n])])
    .filter(([, v]) => v != null);
  return `<${node.tag}${attrs.map(([n, v]) => attributeText(n, v)).join('')}>${serialize(node.children)}</${node.tag}>`;
}

module.exports = { createRenderer, serialize };
