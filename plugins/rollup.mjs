// The JSX compiler as a plugin for Rollup (place it before the TypeScript step).
import { unplugin } from './core.mjs';

export default unplugin.rollup;
