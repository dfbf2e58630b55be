// The JSX compiler as a plugin for Rollup (place it before the TypeScript step).
import { hosts } from './core.mjs';

export default hosts.rollup;
