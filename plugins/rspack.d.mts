import type { RspackPluginInstance } from '@rspack/core';
import type { PluginOptions } from './options.js';

export type { FilterPattern, PluginOptions } from './options.js';

/** The JSX compiler as a Rspack plugin. */
declare function jsxCompiler(options: PluginOptions): RspackPluginInstance;
export default jsxCompiler;
