// The playground page: input on the left, the compiled output on the right, the options above.
// Every edit is sent to the worker; while it compiles, later edits wait as one request, so a
// slow compile of a large input never holds up typing and only the newest text is compiled.
import { EditorView, basicSetup } from 'codemirror';
import { EditorState, StateEffect, StateField, Compartment } from '@codemirror/state';
import { Decoration } from '@codemirror/view';
import { javascript } from '@codemirror/lang-javascript';
import { decodeMappings, spanAt } from './sourcemap.mjs';
import { codeFrame, errorRange } from './frame.mjs';
import { readState, writeState, optionsOf } from './state.mjs';

// Marks in an editor: one effect replaces them all.
const setMarks = StateEffect.define();
const marks = StateField.define({
  create: () => Decoration.none,
  update(value, tr) {
    value = value.map(tr.changes);
    for (const e of tr.effects) if (e.is(setMarks)) value = Decoration.set(e.value, true);
    return value;
  },
  provide: (field) => EditorView.decorations.from(field),
});
const errorMark = Decoration.mark({ class: 'cm-error-underline' });
const sourceMark = Decoration.mark({ class: 'cm-source-highlight' });
const outputMark = Decoration.mark({ class: 'cm-output-highlight' });

let state = readState(location.hash);
let mappings = null;

const form = document.getElementById('options');
const errorBox = document.getElementById('error');
const status = document.getElementById('status');
const outputPane = document.getElementById('output');
const language = new Compartment();
const jsx = () => javascript({ jsx: true, typescript: state.typescript });

const input = new EditorView({
  parent: document.getElementById('input'),
  state: EditorState.create({
    doc: state.code,
    extensions: [
      basicSetup,
      language.of(jsx()),
      marks,
      EditorView.updateListener.of((update) => {
        if (!update.docChanged) return;
        state = { ...state, code: update.state.doc.toString() };
        changed();
      }),
    ],
  }),
});

const output = new EditorView({
  parent: outputPane,
  state: EditorState.create({
    doc: '',
    extensions: [
      basicSetup,
      javascript(),
      EditorState.readOnly.of(true),
      marks,
      EditorView.updateListener.of((update) => {
        if (update.selectionSet || update.docChanged) showMapping();
      }),
    ],
  }),
});

// Options form <-> state.
function fillForm() {
  for (const el of form.elements) {
    if (!el.name) continue;
    if (el.type === 'checkbox') el.checked = state[el.name];
    else el.value = state[el.name];
  }
  document.getElementById('input-title').textContent = `Input (${optionsOf(state).filename})`;
}
form.addEventListener('input', (event) => {
  const el = event.target;
  if (!el.name) return;
  const before = state.typescript;
  state = { ...state, [el.name]: el.type === 'checkbox' ? el.checked : el.value };
  if (state.typescript !== before) input.dispatch({ effects: language.reconfigure(jsx()) });
  fillForm();
  changed();
});
document.getElementById('share').addEventListener('click', async () => {
  saveUrl();
  try {
    await navigator.clipboard.writeText(location.href);
    status.textContent = 'link copied';
  } catch {
    status.textContent = 'the address bar holds the link';
  }
});

// The state goes into the URL a moment after the last change, so typing does not flood the
// browser's history machinery; replaceState keeps Back for leaving the page.
let saveTimer = 0;
function saveUrl() {
  clearTimeout(saveTimer);
  const hash = writeState(state);
  if (hash !== location.hash) history.replaceState(null, '', hash);
}
window.addEventListener('hashchange', () => {
  state = readState(location.hash);
  fillForm();
  input.dispatch({
    changes: { from: 0, to: input.state.doc.length, insert: state.code },
    effects: language.reconfigure(jsx()),
  });
  changed();
});

// Compiling.
const worker = new Worker('worker.js');
let nextId = 0;
let inFlight = null;
let waiting = null;
function changed() {
  clearTimeout(saveTimer);
  saveTimer = setTimeout(saveUrl, 300);
  waiting = { id: ++nextId, code: state.code, options: optionsOf(state) };
  outputPane.classList.add('stale');
  pump();
}
function pump() {
  if (inFlight || !waiting) return;
  inFlight = waiting;
  waiting = null;
  worker.postMessage(inFlight);
}
worker.onmessage = ({ data }) => {
  const request = inFlight;
  inFlight = null;
  // An answer for text that has changed since is not shown: the newer request is on its way.
  if (!waiting) show(data, request);
  pump();
};

function show(result, request) {
  outputPane.classList.remove('stale');
  document.body.dataset.compiled = String(result.id);
  if (result.fatal) {
    errorBox.hidden = false;
    errorBox.textContent = result.fatal;
    status.textContent = '';
    return;
  }
  const time = `${result.ms.toFixed(1)} ms`;
  // The last good output stays in view, dimmed, while the input does not compile.
  outputPane.classList.toggle('failed', Boolean(result.error));
  if (result.error) {
    const { message, code, loc } = result.error;
    errorBox.hidden = false;
    errorBox.textContent = loc
      ? `${message} (${loc.line}:${loc.column})\n\n${codeFrame(request.code, loc)}`
      : `${message}${code && code !== 'GenericFailure' ? ` [${code}]` : ''}`;
    const range = loc && errorRange(request.code, loc);
    input.dispatch({ effects: setMarks.of(range && range[1] > range[0] ? [errorMark.range(range[0], range[1])] : []) });
    status.textContent = `error, ${time}`;
    return;
  }
  errorBox.hidden = true;
  errorBox.textContent = '';
  input.dispatch({ effects: setMarks.of([]) });
  mappings = result.map ? decodeMappings(JSON.parse(result.map).mappings) : null;
  const head = Math.min(output.state.selection.main.head, result.code.length);
  output.dispatch({ changes: { from: 0, to: output.state.doc.length, insert: result.code }, selection: { anchor: head } });
  status.textContent = time;
}

// Source map: the output token under the cursor and the input span it came from.
function lineRange(view, [line, from, to]) {
  const doc = view.state.doc;
  if (line + 1 > doc.lines) return null;
  const l = doc.line(line + 1);
  const start = Math.min(l.from + from, l.to);
  const end = to === null ? l.to : Math.min(l.from + to, l.to);
  return end > start ? [start, end] : null;
}
function showMapping() {
  const decorations = { input: [], output: [] };
  if (mappings && errorBox.hidden) {
    const head = output.state.selection.main.head;
    const line = output.state.doc.lineAt(head);
    const span = spanAt(mappings, line.number - 1, head - line.from);
    const inRange = span && lineRange(input, span.input);
    const outRange = span && lineRange(output, span.output);
    if (inRange) decorations.input.push(sourceMark.range(inRange[0], inRange[1]));
    if (outRange) decorations.output.push(outputMark.range(outRange[0], outRange[1]));
    if (inRange) input.dispatch({ effects: [setMarks.of(decorations.input), EditorView.scrollIntoView(inRange[0], { y: 'nearest' })] });
  }
  if (!decorations.input.length && errorBox.hidden) input.dispatch({ effects: setMarks.of([]) });
  // Dispatching from inside an update is not allowed; the output's own marks follow a tick later.
  queueMicrotask(() => output.dispatch({ effects: setMarks.of(decorations.output) }));
}

// Read by the browser test, and handy from the console.
window.playground = {
  input: () => input.state.doc.toString(),
  output: () => output.state.doc.toString(),
  state: () => ({ ...state }),
  outputView: output,
  inputView: input,
};

fillForm();
changed();
