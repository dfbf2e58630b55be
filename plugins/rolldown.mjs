// The JSX compiler as a plugin for Rolldown.
import { unplugin } from './core.mjs';

export default unplugin.rolldown;
