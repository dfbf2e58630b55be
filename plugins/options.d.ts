// Options of the bundler plugins.
import type { TransformOptions } from '../index.js';

/** A RegExp tests the module id without its query; a string is a glob from the working folder. */
export type FilterPattern = string | RegExp | ReadonlyArray<string | RegExp>;

/**
 * Every {@link TransformOptions} key but `filename` and `sourceMap` (the plugin sets both for each
 * module), plus which modules are compiled.
 */
export interface PluginOptions extends Omit<TransformOptions, 'filename' | 'sourceMap' | 'moduleName'> {
  /** Module every runtime helper is imported from. Required. */
  moduleName: string;
  /** Modules to compile. Default: `/\.[jt]sx$/` (`.jsx` and `.tsx` files). */
  include?: FilterPattern;
  /** Modules never compiled, even when included. Default: `/[\\/]node_modules[\\/]/`. */
  exclude?: FilterPattern;
  /**
   * Output mode. Vite: unset means `"ssr"` in server environments and `"dom"` in the browser;
   * other hosts: `"dom"`.
   */
  generate?: TransformOptions['generate'];
  /** Development output. Vite: unset means on while serving, off in a build. */
  dev?: boolean;
}
