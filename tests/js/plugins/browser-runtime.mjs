// The DOM test runtime as the module the bundled example app imports, bound to the page's document.
import runtime from '../dom/runtime.js';

const base = runtime.createRuntime(document);

export const {
  createSignal, effect, memo, template, insert, render, createComponent, mergeProps, ref, applyRef,
  setAttribute, setAttributeNS, className, style, setStyleProperty, addEvent, delegateEvents, spread,
  getNextElement, getFirstChild, getNextSibling, runHydrationEvents, getOwner, untrack, For, Show,
} = base;

/**
 * Hydrates as the runtime does, and leaves the hydration test a way to render the same app
 * client-only, into a detached element, to compare the hydrated page with.
 */
export function hydrate(fn, container) {
  base.hydrate(fn, container);
  globalThis.renderClientOnly = () => {
    const root = document.createElement('div');
    base.render(fn, root);
    return root;
  };
}
