import type { Plugin } from 'rolldown';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a Rolldown plugin. */
declare function jsxCompiler(options: PluginOptions): Plugin;
export default jsxCompiler;
