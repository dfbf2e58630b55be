// The JSX compiler as a plugin for Rspack (a pre loader: it runs before the TypeScript loader).
import { hosts } from './core.mjs';

export default hosts.rspack;
