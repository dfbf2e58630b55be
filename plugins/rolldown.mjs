// The JSX compiler as a plugin for Rolldown.
import { hosts } from './core.mjs';

export default hosts.rolldown;
