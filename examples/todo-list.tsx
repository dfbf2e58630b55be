// A to-do list in TypeScript: typed props, a keyed list through a built-in, a ref and a class toggle.
import { signal } from "my-runtime";

export interface Task {
  id: number;
  title: string;
  done: boolean;
}

interface TodoListProps {
  initial: Task[];
}

export function TodoList(props: TodoListProps) {
  const [tasks, setTasks] = signal<Task[]>(props.initial);
  let input!: HTMLInputElement;

  const add = (event: SubmitEvent) => {
    event.preventDefault();
    const title = input.value.trim();
    if (!title) return;
    setTasks([...tasks(), { id: Date.now(), title, done: false }]);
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
      <ul>
        <For each={tasks()}>
          {(task: Task) => (
            <li classList={{ done: task.done }} onClick={() => toggle(task.id)}>
              {task.title}
            </li>
          )}
        </For>
      </ul>
      <p>{tasks().filter((task) => !task.done).length} left</p>
    </section>
  );
}
