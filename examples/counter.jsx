// A counter: one reactive value, an event handler and a derived attribute.
import { createSignal } from "my-runtime";

export function Counter(props) {
  const [count, setCount] = createSignal(props.start ?? 0);
  const increment = () => setCount(count() + 1);

  return (
    <div class="counter">
      <button type="button" onClick={increment} disabled={count() >= props.max}>
        Add one
      </button>
      <output aria-live="polite">{count()}</output>
      <p class="hint">Clicked {count()} times, up to {props.max}.</p>
    </div>
  );
}
