// The page: components composed with props and children, and a conditional panel. The browser
// starts it from main.jsx, the server renders it from server.jsx.
import { createSignal } from "my-runtime";
import { Counter } from "./counter.jsx";
import { TodoList } from "./todo-list.tsx";

function Panel(props) {
  return (
    <article class="panel">
      <h2>{props.title}</h2>
      {props.children}
    </article>
  );
}

export function App() {
  const [showTasks, setShowTasks] = createSignal(true);
  return (
    <main>
      <h1>Weftline demo</h1>
      <Panel title="Counter">
        <Counter start={1} max={10} />
      </Panel>
      <label>
        <input type="checkbox" checked={showTasks()} onChange={(e) => setShowTasks(e.currentTarget.checked)} />
        Show tasks
      </label>
      {showTasks() && (
        <Panel title="Tasks">
          <TodoList
            initial={[
              { id: 1, title: "Try jsxc", done: false },
              { id: 2, title: "Read the README", done: true },
            ]}
          />
        </Panel>
      )}
    </main>
  );
}
