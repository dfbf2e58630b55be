'use strict';
// Generated stress inputs. All files are deterministic so runs stay comparable, and all stay
// inside the JSX forms every measured compiler accepts (no fragments under native elements, no
// JSX written directly as an attribute value, no namespaced attributes).

/** Three component shapes that rotate, so the file is not one line repeated. */
function component(i) {
  const next = (i + 1) % 97;
  switch (i % 3) {
    case 0:
      return `
export interface CardProps${i} {
  title: string;
  items: Array<{ id: number; label: string; tags?: readonly string[] }>;
  onSelect?: (id: number, event: MouseEvent) => void;
}

export function Card${i}(props: CardProps${i}): JSX.Element {
  const [count, setCount] = createSignal<number>(${i % 13});
  const total = (): number => props.items.reduce((sum, item) => sum + item.id, 0) * ${(i % 7) + 1};
  return (
    <section class="card card-${i}" id={\`card-\${props.title}-${i}\`} data-index="${i}">
      <header style={{ color: count() > 3 ? "red" : "blue", "font-size": "${10 + (i % 9)}px" }}>
        <h2 title={props.title}>{props.title} #{count()}</h2>
        <button type="button" onClick={() => setCount(count() + 1)} disabled={count() > 10}>
          Increment
        </button>
      </header>
      <ul classList={{ active: count() % 2 === 0, empty: props.items.length === 0 }}>
        {props.items.map((item) => (
          <li onClick={(e) => props.onSelect?.(item.id, e)}>
            {item.label}: <b>{item.id * 2}</b>
          </li>
        ))}
      </ul>
      {count() > 5 ? <p class="warn">Too many: {total()}</p> : <Empty${next} reason="low" level={${i % 4}} />}
      <Footer${i % 10} total={total()} label="Total &amp; more">
        {props.title}
      </Footer${i % 10}>
    </section>
  );
}
`;
    case 1:
      return `
type Row${i} = { key: string; value: number | null };

export const Table${i} = (props: { rows: Row${i}[]; caption?: string; sortBy?: keyof Row${i} }) => {
  const sorted = createMemo(() => [...props.rows].sort((a, b) => (a.value ?? 0) - (b.value ?? 0)));
  let tableRef: HTMLTableElement | undefined;
  return (
    <table ref={tableRef} class="table-${i}" aria-label={props.caption ?? "table ${i}"}>
      <caption>{props.caption}</caption>
      <thead>
        <tr>
          <th scope="col">Key</th>
          <th scope="col" onClick={() => console.log("sort", props.sortBy)}>Value</th>
        </tr>
      </thead>
      <tbody>
        <For each={sorted()}>
          {(row, index) => (
            <tr class={index() % 2 ? "odd" : "even"}>
              <td>{row.key}</td>
              <td style={{ "text-align": "right" }}>{row.value === null ? "n/a" : row.value.toFixed(2)}</td>
            </tr>
          )}
        </For>
      </tbody>
    </table>
  );
};
`;
    default:
      return `
export function Form${i}<T extends { name: string }>(props: { value: T; onChange: (next: T) => void }) {
  const [error, setError] = createSignal<string | undefined>();
  const update = (name: string) => {
    if (name.length < ${(i % 5) + 2}) setError("too short");
    else {
      setError(undefined);
      props.onChange({ ...props.value, name });
    }
  };
  return (
    <form onSubmit={(e) => e.preventDefault()} novalidate>
      <label for="name-${i}">Name</label>
      <input
        id="name-${i}"
        type="text"
        value={props.value.name}
        onInput={(e) => update(e.currentTarget.value)}
        placeholder="At least ${(i % 5) + 2} characters"
        {...(error() ? { "aria-invalid": true } : {})}
      />
      <Show when={error()} fallback={<span class="ok">fine</span>}>
        <span class="error" role="alert">{error()}</span>
      </Show>
      <Button${next % 10} kind="primary" onClick={() => update(props.value.name)}>
        Save {props.value.name}
      </Button${next % 10}>
    </form>
  );
}
`;
  }
}

/**
 * The code around a component in an ordinary module: types, state logic, a class, utilities.
 * Three shapes rotate like the components.
 */
function support(i) {
  switch (i % 3) {
    case 0:
      return `
export enum Status${i} {
  Idle = "idle",
  Loading = "loading",
  Ready = "ready",
  Failed = "failed",
}

export interface Entry${i} {
  readonly id: number;
  name: string;
  createdAt: Date;
  tags: string[];
  meta?: Record<string, unknown>;
}

type Action${i} =
  | { type: "add"; entry: Entry${i} }
  | { type: "remove"; id: number }
  | { type: "rename"; id: number; name: string }
  | { type: "reset" };

export function reduce${i}(state: readonly Entry${i}[], action: Action${i}): Entry${i}[] {
  switch (action.type) {
    case "add":
      return [...state, action.entry];
    case "remove":
      return state.filter((entry) => entry.id !== action.id);
    case "rename":
      return state.map((entry) => (entry.id === action.id ? { ...entry, name: action.name.trim() } : entry));
    case "reset":
    default:
      return [];
  }
}

export function summarize${i}(entries: readonly Entry${i}[], limit = ${(i % 9) + 3}): string {
  const counts = new Map<string, number>();
  for (const entry of entries) {
    for (const tag of entry.tags) counts.set(tag, (counts.get(tag) ?? 0) + 1);
  }
  const top = [...counts.entries()].sort((a, b) => b[1] - a[1] || a[0].localeCompare(b[0])).slice(0, limit);
  return top.map(([tag, n]) => \`\${tag} (\${n})\`).join(", ") || "no tags";
}

export async function load${i}(url: string, signal?: AbortSignal): Promise<Entry${i}[]> {
  const response = await fetch(\`\${url}/entries?page=${i % 17}\`, { signal, headers: { Accept: "application/json" } });
  if (!response.ok) throw new Error(\`request failed with \${response.status}: \${response.statusText}\`);
  const body = (await response.json()) as { items: Array<Omit<Entry${i}, "createdAt"> & { createdAt: string }> };
  return body.items.map((item) => ({ ...item, createdAt: new Date(item.createdAt) }));
}
`;
    case 1:
      return `
export class Cache${i}<K, V> {
  private readonly entries = new Map<K, { value: V; expires: number }>();
  private hits = 0;
  private misses = 0;

  constructor(private readonly ttl: number = ${(i % 5 + 1) * 1000}, private readonly max = ${64 + (i % 32)}) {}

  get(key: K, now = Date.now()): V | undefined {
    const found = this.entries.get(key);
    if (!found || found.expires < now) {
      this.misses++;
      if (found) this.entries.delete(key);
      return undefined;
    }
    this.hits++;
    return found.value;
  }

  set(key: K, value: V, now = Date.now()): this {
    if (this.entries.size >= this.max) {
      const oldest = this.entries.keys().next();
      if (!oldest.done) this.entries.delete(oldest.value);
    }
    this.entries.set(key, { value, expires: now + this.ttl });
    return this;
  }

  get ratio(): number {
    const total = this.hits + this.misses;
    return total === 0 ? 0 : this.hits / total;
  }
}

export const formatters${i} = {
  currency(value: number, currency = "EUR"): string {
    return new Intl.NumberFormat("en-GB", { style: "currency", currency }).format(value);
  },
  percent(value: number, digits = ${i % 3}): string {
    return \`\${(value * 100).toFixed(digits)}%\`;
  },
  date(value: Date | string | number): string {
    const d = value instanceof Date ? value : new Date(value);
    return Number.isNaN(d.getTime()) ? "invalid date" : d.toISOString().slice(0, 10);
  },
};

export function debounce${i}<A extends unknown[]>(fn: (...args: A) => void, wait = ${100 + i % 200}): (...args: A) => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  return (...args: A) => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(() => {
      timer = undefined;
      fn(...args);
    }, wait);
  };
}
`;
    default:
      return `
export interface Validation${i} {
  field: string;
  message: string;
  severity: "error" | "warning";
}

const rules${i}: Array<[RegExp, string]> = [
  [/^\\s+|\\s+$/, "must not start or end with spaces"],
  [/[<>]/, "must not contain angle brackets"],
  [/^.{0,${i % 4 + 1}}$/, "is too short"],
];

export function validate${i}(values: Record<string, string | undefined>): Validation${i}[] {
  const problems: Validation${i}[] = [];
  for (const [field, value] of Object.entries(values)) {
    if (value === undefined || value === "") {
      problems.push({ field, message: \`\${field} is required\`, severity: "error" });
      continue;
    }
    for (const [pattern, message] of rules${i}) {
      if (pattern.test(value)) problems.push({ field, message: \`\${field} \${message}\`, severity: "warning" });
    }
  }
  return problems.sort((a, b) => (a.severity === b.severity ? a.field.localeCompare(b.field) : a.severity === "error" ? -1 : 1));
}

export function groupBy${i}<T, K extends PropertyKey>(items: Iterable<T>, key: (item: T) => K): Record<K, T[]> {
  const out = {} as Record<K, T[]>;
  for (const item of items) {
    const k = key(item);
    (out[k] ??= []).push(item);
  }
  return out;
}

export const clamp${i} = (value: number, min = 0, max = ${(i % 10 + 1) * 10}): number => Math.min(max, Math.max(min, value));
`;
  }
}

/**
 * A TSX module of many components, at least `targetBytes` long. Each component comes with the
 * ordinary code around it, so the share of bytes inside JSX is close to the real-world set's
 * (about 30%, about three elements per KB); with `dense` the file is components only (about 65%
 * JSX, nine elements per KB). The code is denser than real code, though: about 1.7 times the
 * syntax nodes per byte (short names, little whitespace, no comments) and several times the
 * dynamic JSX (inserts, effects, element variables) per byte.
 */
function manyComponents(targetBytes, { dense = false } = {}) {
  const parts = [`// Generated stress input: many components${dense ? ', JSX only' : ''}.\n`, 'import { createSignal, createMemo, For, Show } from "r";\n'];
  let size = parts[0].length + parts[1].length;
  for (let i = 0; size < targetBytes; i++) {
    const text = dense ? component(i) : support(i) + component(i);
    parts.push(text);
    size += text.length;
  }
  return parts.join('');
}

/** JSX nested `depth` levels deep, mixing native elements, components and expression children. */
function nestedTree(depth, block) {
  let open = '';
  let close = '';
  for (let level = 0; level < depth; level++) {
    const pad = ' '.repeat(level % 40);
    if (level % 10 === 9) {
      open += `${pad}<Box${level % 3} level={${level}} label="l${level}">\n`;
      close = `${pad}</Box${level % 3}>\n` + close;
    } else if (level % 5 === 4) {
      open += `${pad}<span class="s${level}">{value${block} + ${level}}\n`;
      close = `${pad}</span>\n` + close;
    } else {
      open += `${pad}<div class="d${level}" data-level="${level}">\n`;
      close = `${pad}</div>\n` + close;
    }
  }
  return open + `<b>{leaf${block}()}</b>\n` + close;
}

/** A JSX module whose components each hold one deeply nested tree. */
function deepNesting(depth, blocks) {
  const parts = ['// Generated stress input: deeply nested JSX.\n'];
  for (let b = 0; b < blocks; b++) {
    parts.push(`export function Deep${b}(props) {\n  const value${b} = props.v;\n  const leaf${b} = () => props.leaf;\n  return (\n`);
    parts.push(nestedTree(depth, b));
    parts.push('  );\n}\n');
  }
  return parts.join('');
}

/**
 * The pathological forms: each file stretches one shape far beyond real code, so a cost that
 * grows faster than the input shows there first. Every file mixes static and dynamic parts, since
 * the two take different paths through the compiler.
 */

/** One attribute of a long list: static strings, booleans, dynamic reads, calls, numbers. */
function attribute(i, dynamicName) {
  switch (i % 6) {
    case 0:
      return `s${i}="static ${i}"`;
    case 1:
      return `d${i}={props.v${i}}`;
    case 2:
      return `data-n${i}={${i}}`;
    case 3:
      return `c${i}={value(${i})}`;
    case 4:
      return `b${i}`;
    default:
      return `aria-x${i}={props.on ? "yes ${i}" : ${dynamicName}}`;
  }
}

/**
 * Elements with `count` attributes each: a native element, the same with a spread every 500
 * attributes (the merged-props path), and a component given `count` props.
 */
function longAttributes(count) {
  const list = (spreads) =>
    Array.from({ length: count }, (_, i) => `${spreads && i % 500 === 250 ? `{...props.rest${i}} ` : ''}${attribute(i, 'props.label')}`).join('\n      ');
  return [
    '// Generated stress input: long attribute lists.\n',
    'const value = (n) => n * 2;\n',
    `export function Attributes(props) {\n  return (\n    <div\n      ${list(false)}\n    >\n      {props.children}\n    </div>\n  );\n}\n`,
    `export function Spread(props) {\n  return (\n    <section\n      ${list(true)}\n    />\n  );\n}\n`,
    `export function Props(props) {\n  return (\n    <Widget\n      ${list(false)}\n    />\n  );\n}\n`,
  ].join('');
}

/** One child of a long list of siblings: elements, text, inserts and components in turn. */
function sibling(i) {
  switch (i % 6) {
    case 0:
      return `<li>static item ${i}</li>`;
    case 1:
      return `{props.items[${i}]}`;
    case 2:
      return `<li class={props.c${i % 50}}>dynamic class ${i}</li>`;
    case 3:
      return `text ${i}`;
    case 4:
      return `<Item n={${i}} label="item ${i}" />`;
    default:
      return `<li><b>{props.v${i % 50}}</b> and <i>more ${i}</i></li>`;
  }
}

/** One native parent and one component parent with `count` children each. */
function manySiblings(count) {
  const children = Array.from({ length: count }, (_, i) => `    ${sibling(i)}`).join('\n');
  return [
    '// Generated stress input: many siblings in one parent.\n',
    `export function List(props) {\n  return (\n  <ul class="list">\n${children}\n  </ul>\n  );\n}\n`,
    `export function Wrapped(props) {\n  return (\n  <Frame title="many">\n${children}\n  </Frame>\n  );\n}\n`,
  ].join('');
}

/**
 * Long chains of conditionals, `length` links each: `a ? <A/> : b ? <B/> : ...` as a child and
 * as the returned value, and a `&&` chain ending in an element.
 */
function conditionalChains(length) {
  const branch = (i) =>
    i % 3 === 0 ? `<A${i % 10} n={${i}} />` : i % 3 === 1 ? `<span class="k${i}">{props.v${i % 50}}</span>` : `<p>case ${i}</p>`;
  const ternary = (indent) => {
    const links = Array.from({ length }, (_, i) => `${indent}props.c${i} ? ${branch(i)} :`);
    return `${links.join('\n')}\n${indent}null`;
  };
  const and = Array.from({ length }, (_, i) => `props.a${i}`).join(' &&\n      ');
  return [
    '// Generated stress input: long chains of conditionals.\n',
    `export function Child(props) {\n  return (\n    <div class="chain">\n      {\n${ternary('        ')}\n      }\n    </div>\n  );\n}\n`,
    `export function Returned(props) {\n  return (\n${ternary('    ')}\n  );\n}\n`,
    `export function And(props) {\n  return (\n    <div class="and">\n      {${and} &&\n        <b>{props.last}</b>}\n    </div>\n  );\n}\n`,
  ].join('');
}

/**
 * A small component module of about 300 bytes, as a dev server sees on most saves: per-call
 * cost dominates it.
 */
function smallModule() {
  return `import { createSignal } from "r";

export function Counter(props) {
  const [count, setCount] = createSignal(props.start ?? 0);
  const label = () => props.label ?? "Count";
  return (
    <button class="counter" onClick={() => setCount(count() + 1)}>
      {label()}: {count()}
    </button>
  );
}
`;
}

/** How many copies of the small module make the per-call set. */
const kSmallCopies = 2000;

/** Sizes of the stress inputs; `quick` keeps them small for short runs. */
function stressShape(quick) {
  return quick
    ? { manyBytes: 1024 * 1024, depth: 200, blocks: 5, attributes: 1000, siblings: 2000, chain: 500 }
    : { manyBytes: 5 * 1024 * 1024, depth: 500, blocks: 20, attributes: 4000, siblings: 10000, chain: 3000 };
}

/** Size of the copy of the many-components file that shows how time grows with size. */
const kScaleBytes = 100 * 1024;

/** Writes the stress files into `dir` and returns their paths. */
function writeStressFiles(dir, quick) {
  const fs = require('node:fs');
  const path = require('node:path');
  const shape = stressShape(quick);
  fs.mkdirSync(dir, { recursive: true });
  const many = path.join(dir, 'many-components.tsx');
  const manySmall = path.join(dir, 'many-components-100k.tsx');
  const dense = path.join(dir, 'dense-components.tsx');
  const deep = path.join(dir, 'deep-nesting.jsx');
  const small = path.join(dir, 'small-module.jsx');
  const attributes = path.join(dir, 'long-attributes.jsx');
  const siblings = path.join(dir, 'many-siblings.jsx');
  const chains = path.join(dir, 'conditional-chains.jsx');
  fs.writeFileSync(many, manyComponents(shape.manyBytes));
  fs.writeFileSync(manySmall, manyComponents(kScaleBytes));
  fs.writeFileSync(dense, manyComponents(shape.manyBytes, { dense: true }));
  fs.writeFileSync(deep, deepNesting(shape.depth, shape.blocks));
  fs.writeFileSync(small, smallModule());
  fs.writeFileSync(attributes, longAttributes(shape.attributes));
  fs.writeFileSync(siblings, manySiblings(shape.siblings));
  fs.writeFileSync(chains, conditionalChains(shape.chain));
  return { many, manySmall, dense, deep, small, attributes, siblings, chains, shape };
}

module.exports = { manyComponents, deepNesting, longAttributes, manySiblings, conditionalChains, smallModule, kSmallCopies, stressShape, writeStressFiles };

// `node bench/lib/stress.js DIR [--quick]` writes the stress files for the native benchmark.
if (require.main === module) {
  if (!process.argv[2]) {
    console.error('usage: node bench/lib/stress.js DIR [--quick]');
    process.exit(2);
  }
  writeStressFiles(process.argv[2], process.argv.includes('--quick'));
}
