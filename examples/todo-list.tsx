// A to-do list in TypeScript: typed props, an enum of filters checked with `satisfies`, a list
// through a built-in, a ref, a submit handler and a class that follows each task's state.
import { createSignal } from "my-runtime";

export interface Task {
  id: number;
  title: string;
  done: boolean;
}

interface TodoListProps {
  initial: Task[];
}

export enum Filter {
  All = "all",
  Open = "open",
  Done = "done",
}

const filterLabels = {
  [Filter.All]: "All",
  [Filter.Open]: "Open",
  [Filter.Done]: "Done",
} satisfies Record<Filter, string>;

const keeps = (filter: Filter, task: Task): boolean =>
  filter === Filter.All || (filter === Filter.Done) === task.done;

export function TodoList(props: TodoListProps) {
  const [tasks, setTasks] = createSignal<Task[]>(props.initial);
  const [filter, setFilter] = createSignal<Filter>(Filter.All);
  let nextId = props.initial.length + 1;
  let input!: HTMLInputElement;

  const add = (event: SubmitEvent) => {
    event.preventDefault();
    const title = input.value.trim();
    if (!title) return;
    setTasks([...tasks(), { id: nextId++, title, done: false }]);
    input.value = "";
  };

  const toggle = (id: number) =>
    setTasks(tasks().map((task) => (task.id === id ? { ...task, done: !task.done } : task)));

  return (
    <section class="todo">
      <form onSubmit={add}>
        <input ref={input} placeholder="What needs doing?" />
        <button type="submit">Add</button>
      </form>
      <nav>
        <For each={Object.values(Filter)}>
          {(value: Filter) => (
            <button type="button" class={filter() === value ? "filter active" : "filter"} onClick={() => setFilter(value)}>
              {filterLabels[value]}
            </button>
          )}
        </For>
      </nav>
      <ul>
        <For each={tasks().filter((task) => keeps(filter(), task))}>
          {(task: Task) => (
            <li class={task.done ? "task done" : "task"} onClick={() => toggle(task.id)}>
              {task.title}
            </li>
          )}
        </For>
      </ul>
      <p class="left">{tasks().filter((task) => !task.done).length} left</p>
    </section>
  );
}
