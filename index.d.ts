// Type declarations of @weftline/jsx-compiler.

/**
 * The output mode.
 * - `"dom"`: element trees become hoisted HTML templates that are cloned and wired at run time.
 * - `"ssr"`: element trees become server-side HTML string concatenation with escaped holes.
 * - `"universal"`: elements are built through an abstract renderer (`createElement`, `insertNode`, `setProp`, ...).
 * - `"dynamic"`: universal output, except that the tags claimed by the renderer named `"dom"` in
 *   {@link TransformOptions.renderers} are compiled as DOM templates in the same module.
 *
 * Compared as the whole, case-sensitive string: `"DOM"` is rejected.
 */
export type GenerateMode = 'dom' | 'ssr' | 'universal' | 'dynamic';

/** One entry of {@link TransformOptions.renderers}. */
export interface RendererOption {
  /** Renderer name (required). Only the first entry named exactly `"dom"` has an effect (dynamic mode). */
  name: string;
  /** Module of this renderer's helpers. Default: the top-level {@link TransformOptions.moduleName}. */
  moduleName?: string;
  /** Element tag names this renderer owns (required), compared exactly: `["div", "span"]`. */
  elements: string[];
}

/**
 * Options of {@link transform}. Every key is optional; a key that is missing or `undefined` is
 * absent and takes its default. Any other value, `null` included, must have the key's type:
 * booleans must be real booleans (no truthiness) and lists real arrays. Every key is type-checked
 * in every mode, even where the mode ignores it.
 */
export interface TransformOptions {
  /**
   * Name of the source file. Its extension selects the syntax (compared exactly, in lower case):
   * `.js` `.mjs` `.cjs` JavaScript, `.jsx` JavaScript with JSX, `.ts` `.mts` `.cts` TypeScript,
   * `.tsx` TypeScript with JSX, `.d.ts` `.d.mts` `.d.cts` TypeScript declarations. `.mjs`/`.mts` are
   * modules, `.cjs`/`.cts` CommonJS, the rest decide by their content. It is also the source name
   * recorded in the source map.
   *
   * Default: none; the input may then hold both TypeScript and JSX, and the map names it `"input.jsx"`.
   */
  filename?: string;
  /**
   * Module specifier every runtime helper is imported from: `import { insert as _$insert } from "<moduleName>";`.
   *
   * Required: a call without it fails with "AST-native transform requires a `moduleName` option"
   * (after the source has parsed, so a syntax error is reported first). All modes.
   */
  moduleName?: string;
  /** Output mode. Default: `"dom"`. */
  generate?: GenerateMode;
  /**
   * Hydration-aware output: DOM mode walks existing nodes and wires hydration events; SSR mode
   * adds hydration keys. Default: `false`. Modes: DOM, SSR.
   */
  hydratable?: boolean;
  /** Development output; consulted only together with `hydratable`. Default: `false`. Mode: DOM. */
  dev?: boolean;
  /** Produce {@link TransformResult.map}. Default: `false`. All modes. */
  sourceMap?: boolean;
  /**
   * Custom elements (tag names with a hyphen) and `<slot>` elements receive the current reactive
   * owner. Default: `true`. Mode: DOM.
   */
  contextToCustomElements?: boolean;
  /** Allow event delegation. Default: `true`. Mode: DOM. */
  delegateEvents?: boolean;
  /** Event names delegated in addition to the built-in set. Default: `[]`. Mode: DOM. */
  delegatedEvents?: string[];
  /** Leave attribute values unquoted in template HTML where that is safe. Default: `true`. Mode: DOM. */
  omitQuotes?: boolean;
  /** Leave out the blank between attributes in template HTML where that is safe. Default: `true`. Mode: DOM. */
  omitAttributeSpacing?: boolean;
  /** Write static `style` values into the template. Default: `true`. Mode: DOM. */
  inlineStyles?: boolean;
  /** Wrap reactive attribute updates in `effect` calls. Default: `true`. Mode: DOM. */
  effectWrapper?: boolean;
  /** Wrap conditional child expressions in memos. Default: `true`. Mode: DOM. */
  wrapConditionals?: boolean;
  /** Use `memo` for wrapped child expressions. Default: `true`. Mode: DOM. */
  memoWrapper?: boolean;
  /**
   * Marker text: a prop value whose source text contains it (usually in a comment,
   * `value={/* @static *\/ x}`) is passed as a plain property instead of a getter. An empty string
   * is kept as given. Default: `"@static"`. Modes: all.
   */
  staticMarker?: string;
  /**
   * Leave out closing tags of nested elements in template HTML, except where HTML needs them.
   * Default: `false`. Mode: DOM.
   */
  omitNestedClosingTags?: boolean;
  /** Leave out the closing tags at the end of a template. Default: `true`. Mode: DOM. */
  omitLastClosingTag?: boolean;
  /**
   * Component names imported from `moduleName` as helpers when used (`<For>` becomes `_$For`).
   * Default: `[]`. Modes: all.
   */
  builtIns?: string[];
  /**
   * Renderer table of dynamic mode: the first entry named `"dom"` claims its `elements` for the
   * DOM output; other entries are only type-checked. Default: `[]`. Mode: dynamic.
   */
  renderers?: RendererOption[];
}

/** The outcome of {@link transform}. */
export interface TransformResult {
  /** The compiled module. */
  code: string;
  /**
   * Source map of `code` against the input, as Source Map revision 3 JSON text. The property
   * exists only when `sourceMap` was `true` (`"map" in result` is false otherwise).
   */
  map?: string;
}

/**
 * Status names used as {@link TransformError.code}: `"GenericFailure"` for every compiler error
 * (file name, syntax, missing `moduleName`, mode, unsupported JSX form), or the failed
 * conversion's status for a wrong option type (`"StringExpected"`, `"BooleanExpected"`,
 * `"ArrayExpected"`, `"ObjectExpected"`, `"InvalidArg"` for a missing renderer field).
 */
export type ErrorStatus =
  | 'Ok'
  | 'InvalidArg'
  | 'ObjectExpected'
  | 'StringExpected'
  | 'NameExpected'
  | 'FunctionExpected'
  | 'NumberExpected'
  | 'BooleanExpected'
  | 'ArrayExpected'
  | 'GenericFailure'
  | 'PendingException'
  | 'Cancelled'
  | 'EscapeCalledTwice'
  | 'HandleScopeMismatch'
  | 'CallbackScopeMismatch'
  | 'QueueFull'
  | 'Closing'
  | 'BigintExpected'
  | 'DateExpected'
  | 'ArrayBufferExpected'
  | 'DetachableArraybufferExpected'
  | 'WouldDeadlock'
  | 'NoExternalBuffersAllowed'
  | 'Unknown';

/** The `Error` thrown by {@link transform}. */
export interface TransformError extends Error {
  /** The status name of the failure. */
  code: ErrorStatus;
  /**
   * Where the offending construct starts, for syntax errors and unsupported JSX when known:
   * 1-based `line`, 0-based `column` in UTF-16 code units (JavaScript string indices).
   */
  loc?: { line: number; column: number };
}

/**
 * A directive as DOM output calls it: `<input use:model={value}/>` compiles to
 * `_$use(model, el, () => value)`, and the runtime's `use(directive, element, accessor)` helper
 * (imported from {@link TransformOptions.moduleName} only by modules with a `use:` attribute) calls
 * `model(el, accessor)` once. The directive reads the value through `accessor()` where it should
 * stay live; a `use:name` attribute without a value gives an accessor of `true`. `E` is the element
 * type (`HTMLInputElement`), `V` the value type.
 */
export type Directive<E extends object = object, V = unknown> = (element: E, accessor: () => V) => void;

/**
 * Compiles the JSX of one JavaScript or TypeScript module; everything else is printed back
 * unchanged. Synchronous and stateless: safe to call from many worker threads at once.
 *
 * @param code the module's source text
 * @param options see {@link TransformOptions}; `moduleName` is required
 * @throws {TransformError} for an invalid option, a syntax error or an unsupported JSX form; an
 *   exception thrown by an options getter or Proxy trap propagates unchanged
 */
export function transform(code: string, options?: TransformOptions | null): TransformResult;

/**
 * {@link transform} run on Node's thread pool: the arguments are read during the call (getters
 * run then, and later changes to `options` are not seen), the compilation runs on a pool thread,
 * and the promise settles on the main thread. Many calls at once compile in parallel, up to the
 * pool's size (`UV_THREADPOOL_SIZE`, 4 by default).
 *
 * @param code the module's source text
 * @param options see {@link TransformOptions}; `moduleName` is required
 * @returns the result {@link transform} would return
 * @throws never: every failure, a wrong argument included, rejects the promise with the error
 *   {@link transform} would throw (a {@link TransformError}, or an options getter's exception)
 */
export function transformAsync(code: string, options?: TransformOptions | null): Promise<TransformResult>;
