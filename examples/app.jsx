// The page: components composed with props and children, and a conditional panel.
import { signal, render } from "my-runtime";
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

function App() {
  const [showTasks, setShowTasks] = signal(true);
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
          <TodoList initial={[{ id: 1, title: "Try jsxc", done: false }]} />
        </Panel>
      )}
    </main>
  );
}

render(() => <App />, document.getElementById("root"));
