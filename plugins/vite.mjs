// The JSX compiler as a plugin for Vite.
import { hosts } from './core.mjs';

export default hosts.vite;
