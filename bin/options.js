'use strict';
// The TransformOptions keys as the command line knows them: flag name, kind and help text.
// One table drives the parser, the --help text and the config-file check.

/** @type {{key: string, kind: 'string'|'boolean'|'list'|'json', arg?: string, help: string}[]} */
const OPTIONS = [
  { key: 'moduleName', kind: 'string', arg: 'NAME', help: 'module every runtime helper is imported from (required)' },
  { key: 'generate', kind: 'string', arg: 'MODE', help: 'output mode: dom (default), ssr, universal or dynamic' },
  { key: 'hydratable', kind: 'boolean', help: 'hydration-aware output (DOM, SSR); default off' },
  { key: 'dev', kind: 'boolean', help: 'development output (DOM, with --hydratable); default off' },
  { key: 'sourceMap', kind: 'boolean', help: 'source maps as map files, inline on standard output (the same as -s true)' },
  { key: 'contextToCustomElements', kind: 'boolean', help: 'DOM: custom elements and <slot> get the reactive owner; default on' },
  { key: 'delegateEvents', kind: 'boolean', help: 'DOM: delegate events; default on' },
  { key: 'delegatedEvents', kind: 'list', arg: 'A,B', help: 'DOM: event names delegated besides the built-in set' },
  { key: 'omitQuotes', kind: 'boolean', help: 'DOM: unquoted attribute values in templates where safe; default on' },
  { key: 'omitAttributeSpacing', kind: 'boolean', help: 'DOM: no blank between attributes in templates where safe; default on' },
  { key: 'inlineStyles', kind: 'boolean', help: 'DOM: write static style values into templates; default on' },
  { key: 'effectWrapper', kind: 'boolean', help: 'DOM: wrap reactive attribute updates in effects; default on' },
  { key: 'wrapConditionals', kind: 'boolean', help: 'DOM: wrap conditional children in memos; default on' },
  { key: 'memoWrapper', kind: 'boolean', help: 'DOM: use memo for wrapped children; default on' },
  { key: 'staticMarker', kind: 'string', arg: 'TEXT', help: 'comment text that marks a value as static; default @static' },
  { key: 'omitNestedClosingTags', kind: 'boolean', help: 'DOM: leave out optional closing tags of nested elements; default off' },
  { key: 'omitLastClosingTag', kind: 'boolean', help: 'DOM: leave out closing tags at the end of a template; default on' },
  { key: 'builtIns', kind: 'list', arg: 'A,B', help: 'component names imported from the runtime module when used' },
  { key: 'renderers', kind: 'json', arg: 'JSON', help: 'dynamic mode renderer table, e.g. \'[{"name":"dom","elements":["div"]}]\'' },
];

const ALL_KEYS = new Set(['filename', ...OPTIONS.map((o) => o.key)]);

function kebab(key) {
  return key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`);
}

const BY_FLAG = new Map(OPTIONS.map((o) => [kebab(o.key), o]));

module.exports = { OPTIONS, ALL_KEYS, BY_FLAG, kebab };
