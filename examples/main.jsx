// The browser entry: a page the server rendered is hydrated (its elements are taken over and
// brought to life), an empty one is rendered.
import { hydrate, render } from "my-runtime";
import { App } from "./app.jsx";

const root = document.getElementById("root");
if (root.firstElementChild) hydrate(() => <App />, root);
else render(() => <App />, root);
