import type { WebpackPluginInstance } from 'webpack';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a webpack plugin. */
declare function jsxCompiler(options: PluginOptions): WebpackPluginInstance;
export default jsxCompiler;
