// The DOM test runtime as the module the bundled example app imports, bound to the page's document.
import runtime from '../dom/runtime.js';

export const {
  createSignal, effect, memo, template, insert, render, createComponent, mergeProps, ref, applyRef,
  setAttribute, setAttributeNS, className, style, setStyleProperty, addEvent, delegateEvents, spread,
  getNextElement, getFirstChild, getNextSibling, runHydrationEvents, getOwner, untrack, For, Show,
} = runtime.createRuntime(document);
