import type { Plugin } from 'rollup';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a Rollup plugin. */
declare function jsxCompiler(options: PluginOptions): Plugin;
export default jsxCompiler;
