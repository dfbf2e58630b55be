// The JSX compiler as a plugin for Vite.
import { unplugin } from './core.mjs';

export default unplugin.vite;
