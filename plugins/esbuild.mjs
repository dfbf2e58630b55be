// The JSX compiler as a plugin for esbuild (place it before other plugins that load .jsx or .tsx files).
import { hosts } from './core.mjs';

export default hosts.esbuild;
