// The playground's state and its form in the page's URL: the fragment holds the JSON of the
// state, base64url-encoded, so that a link reproduces the input and every option.

export const DEFAULT_STATE = {
  code: `import { createSignal } from "my-runtime";

export function Counter(props) {
  const [count, setCount] = createSignal(props.start ?? 0);
  return (
    <button class="counter" onClick={() => setCount(count() + 1)}>
      {props.label}: {count()}
    </button>
  );
}
`,
  generate: 'dom',
  moduleName: 'my-runtime',
  hydratable: false,
  delegateEvents: true,
  dev: false,
  typescript: false,
};

export const MODES = ['dom', 'ssr', 'universal', 'dynamic'];

function toBase64Url(text) {
  let binary = '';
  for (const byte of new TextEncoder().encode(text)) binary += String.fromCharCode(byte);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function fromBase64Url(text) {
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return new TextDecoder().decode(Uint8Array.from(binary, (c) => c.charCodeAt(0)));
}

/** The state a URL fragment holds (keys it lacks, or holds with the wrong type, take defaults). */
export function readState(hash) {
  const state = { ...DEFAULT_STATE };
  if (!hash || hash.length < 2) return state;
  let saved;
  try {
    saved = JSON.parse(fromBase64Url(hash.slice(1)));
  } catch {
    return state;
  }
  for (const key of Object.keys(DEFAULT_STATE)) {
    if (saved && typeof saved[key] === typeof DEFAULT_STATE[key]) state[key] = saved[key];
  }
  if (!MODES.includes(state.generate)) state.generate = DEFAULT_STATE.generate;
  return state;
}

export function writeState(state) {
  return `#${toBase64Url(JSON.stringify(state))}`;
}

/** The compiler options for a state: source maps always, for the highlighting. */
export function optionsOf(state) {
  return {
    filename: state.typescript ? 'input.tsx' : 'input.jsx',
    moduleName: state.moduleName,
    generate: state.generate,
    hydratable: state.hydratable,
    delegateEvents: state.delegateEvents,
    dev: state.dev,
    sourceMap: true,
  };
}
