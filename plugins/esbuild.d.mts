import type { Plugin } from 'esbuild';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a esbuild plugin. */
declare function jsxCompiler(options: PluginOptions): Plugin;
export default jsxCompiler;
