// The SSR test runtime as the module the server bundle of the example app imports.
import runtime from '../ssr/runtime.js';

export const {
  createSignal, createMemo, untrack, escape, ssr, ssrHydrationKey, ssrElement, mergeProps, renderToString, For, Show,
} = runtime.createRuntime();
