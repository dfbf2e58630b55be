// The server entry: the page's HTML, to be sent inside the `#root` element of index.html.
import { renderToString } from "my-runtime";
import { App } from "./app.jsx";

export const renderPage = () => renderToString(() => <App />);
