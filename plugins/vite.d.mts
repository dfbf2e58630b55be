import type { Plugin } from 'vite';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a Vite plugin. */
declare function jsxCompiler(options: PluginOptions): Plugin;
export default jsxCompiler;
