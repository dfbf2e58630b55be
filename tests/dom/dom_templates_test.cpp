// DOM output: statement placement, templates, static attribute text and the child pass.

#include "dom_test_support.h"

namespace jsx::dom::testing {
namespace {

// Compares the raw output, line breaks included, so a change in layout shows up here. It also
// shows the basic rewrites: `id="main"` loses its quotes, the closing tag is left out, and
// `count()` is inserted as `count`, the function itself, so that the runtime makes the call. Calls
// with arguments, such as fn(x) in the Children table, are wrapped in an arrow instead.
TEST(DomModule, TracedExampleCharacterForCharacter) {
  Outcome out = compile("const el = <div id=\"main\">{count()}</div>;", "");
  // A fatal check, because comparing the code of a failed compile would only bury the error
  // message under a text difference.
  ASSERT_TRUE(out.ok) << out.error;
  EXPECT_EQ(out.code,
            "import { template as _$template } from \"r\";\n"
            "import { insert as _$insert } from \"r\";\n"
            "var _tmpl$ = /* @__PURE__ */ _$template(`<div id=main>`);\n"
            "var _el$ = _tmpl$();\n"
            "_$insert(_el$, count);\n"
            "const el = _el$;");
  // Matching text alone does not show that the output is a readable module, so it goes back
  // through the parser too.
  EXPECT_EQ(reparse(out.code), "");
}

TEST(DomModule, ModuleWithoutJsxIsUnchanged) {
  // The expected text has no import and no template declaration: helpers are imported only when
  // something uses them, so a module without JSX must not gain a dependency on the runtime.
  checkCase({"no jsx", "const a = 1;\nexport default a;\n", "", "const a = 1; export default a;"});
}

// An element with dynamic parts needs statements, and their place depends on where the element
// stands. The initialiser of a lone declarator and a return argument let them go directly before
// the statement. Elsewhere they are wrapped in an arrow called on the spot, which keeps evaluation
// order: lifting them out of `foo(...)` or a list of declarators would run them before code that
// stands earlier in the same statement.
TEST(DomModule, StatementPlacement) {
  // A static element needs no statements and becomes a plain `_tmpl$()` call, as in the render
  // property, with no variable or wrapper. That arrow gets a block body because its body is itself
  // an element; `ok && <b/>` is another kind of expression and keeps its form. In the nested row
  // the two numberings run in opposite directions: the inner li registers its template first and
  // takes `_tmpl$`, while the outer div takes its variable first and gets `_el$`, leaving `_el$2`
  // to the li.
  const ModuleCase rows[] = {
      {"declaration takes the element's statements", "const a = <div>{x}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, x); const a = _el$;"},
      {"two declarators use an immediately invoked arrow", "const a = <div>{x}</div>, b = 1;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const a = (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })(), b = 1;"},
      {"return loses its parentheses", "function f() { return (<div>{x}</div>); }", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "function f() { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; }"},
      {"argument position", "foo(<div>{x}</div>);", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "foo((() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })());"},
      {"arrow keeps its expression body", "const App = () => <div>{x}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const App = () => (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })();"},
      {"class property arrow gets a block body",
       "class A { render = () => <div/>; handler = () => ok && <b/>; }", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<b>`);"
       "class A { render = () => { return _tmpl$(); }; handler = () => ok && _tmpl$2(); }"},
      {"class property element with statements", "class A { el = <div>{x}</div>; }", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "class A { el = (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })(); }"},
      {"export default", "export default <div>{x}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "export default (() => { var _el$ = _tmpl$(); _$insert(_el$, x); return _el$; })();"},
      {"nested jsx in a kept expression", "const a = <div>{list.map((i) => <li>{i}</li>)}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<li>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _tmpl$2();"
       "_$insert(_el$, () => { return list.map((i) => (() => { var _el$2 = _tmpl$(); _$insert(_el$2, i); "
       "return _el$2; })()); });"
       "const a = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// Statements whose source holds no `<` are not walked; JSX must still be found wherever it
// stands, decorators before a class included.
TEST(DomModule, JsxFoundWhereverItStands) {
  // The long second argument puts the `<` and the class in different blocks. In the first row `<`
  // is at offset 5 and `export` at 27, so blocks 0 and 1; in the second they are at 16 and 38,
  // blocks 1 and 2; in the function body `<` is at 20 and `class` at 42, again blocks 1 and 2. A
  // lookup that starts from the class keyword would miss the element and leave JSX in the output.
  // Shortening the argument would take away what these rows test.
  const ModuleCase rows[] = {
      // The decorators reach past a presence block (16 bytes) before the statement's own span.
      {"decorated export as the first statement", "@dec(<a/>, longerArgument) export class A {}",
       "filename=App.tsx",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<a>`);"
       "@dec(_tmpl$(), longerArgument) export class A {}"},
      {"decorated export after another statement", "let z = 1;\n@dec(<a/>, longerArgument) export class A {}",
       "filename=App.tsx",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<a>`);"
       "let z = 1; @dec(_tmpl$(), longerArgument) export class A {}"},
      {"decorated class first in a function body",
       "function f() { @dec(<a/>, longerArgument) class A {} return A; }", "filename=App.tsx",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<a>`);"
       "function f() { @dec(_tmpl$(), longerArgument) class A {} return A; }"},
      {"decorated class expression", "f(g, @dec(<a/>, longerArgument) class {});", "filename=App.tsx",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<a>`);"
       "f(g, @dec(_tmpl$(), longerArgument) class {});"},
  };
  checkTable(rows, std::size(rows));

  // A parameter decorator (TypeScript output, so not read back as JavaScript).
  Outcome parameter =
      compile("class K { constructor(@inject(<a/>, longerArgument) x) {} }", "filename=App.tsx");
  // Stops here on a failed compile, so the loop over paddings below does not run either.
  ASSERT_TRUE(parameter.ok) << parameter.error;
  EXPECT_EQ(
      normalizeModule(parameter.code),
      normalizeModule("import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ "
                      "_$template(`<a>`); class K { constructor(@inject(_tmpl$(), longerArgument) x) {} }"));

  // Element after padding of every length around the edges of the presence blocks and words.
  for (size_t pad : {0, 1, 14, 15, 16, 17, 1000, 1023, 1024, 1025, 5000}) {
    // The checks below are the same for each length, so the trace is what names the failing one.
    SCOPED_TRACE(pad);
    // The `<` lands at offset 15 + pad, counting 10 bytes before the padding and 5 in `f(q, `. So
    // pad 0 puts it on the last byte of the first 16-byte block and pad 1 on the first byte of the
    // second; pads 16 and 17 give 31 and 32, the next edge. Changing the text around the padding
    // moves these positions and calls for new lengths.
    std::string input = "let q = a;" + std::string(pad, ' ') + "f(q, <b/>);";
    Outcome out = compile(input, "");
    ASSERT_TRUE(out.ok) << out.error;
    EXPECT_EQ(normalizeModule(out.code),
              normalizeModule("import { template as _$template } from \"r\";"
                              "var _tmpl$ = /* @__PURE__ */ _$template(`<b>`); let q = a; f(q, _tmpl$());"));
  }
}

// Constants are recorded as the walk reaches their declarations, so only uses after the
// declaration can be folded into the template. In the second row N is declared later, and the read
// stays a run-time insert. The declaration itself remains in the output even when its uses are
// folded, since other code may still refer to it.
TEST(DomModule, ConstantsAndBindings) {
  // Folding follows JavaScript's left-to-right addition: "n" + 3 + 1 is the string n31, while 3 +
  // 1.5 is the number 4.5. In the last row `<!>` is parsed as an empty comment, which keeps x and
  // b from merging into one text node and gives insert a node to put `a` before. The walk reaches
  // it as first child x, then its sibling.
  const ModuleCase rows[] = {
      {"constant before use is static", "const N = 3; const el = <div>{N}</div>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>3`); const N = 3; const el = _tmpl$();"},
      {"constant after use is not", "const el = <div>{N}</div>; const N = 3;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, N); const el = _el$; const N = 3;"},
      {"let counts, sums fold", "let N = 3; const t = \"n\" + N + 1; const el = <p title={t}>{N + 1.5}</p>;",
       "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p title=n31>4.5`);"
       "let N = 3; const t = \"n\" + N + 1; const el = _tmpl$();"},
      {"booleans record nothing", "const f = true; const el = <p>{f}</p>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p>`);"
       "const f = true; var _el$ = _tmpl$(); _$insert(_el$, f); const el = _el$;"},
      {"a constant between text and a dynamic child keeps its own text node",
       "const t = \"x\"; const el = <div>{t}{a}b</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>x<!>b`);"
       "const t = \"x\"; var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$, a, "
       "_el$2);"
       "const el = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// Trailing closing tags can be dropped because the HTML parser closes what is still open at the
// end of input. A closer must stay when something follows the element: `</b>` before ` tail`, or
// the first `</li>` in the list. In the span row the inner `</div>` stays as well, because the
// parser ignores `</span>` while a div is still open inside it, and the i element would then land
// in the wrong parent.
TEST(DomModule, Templates) {
  // Templates are shared by text and flag together, so `<div>` and `<div>` with 1 are separate
  // entries. The flag goes with a dashed tag or an `is` attribute; slot gets the owner assignment
  // but no flag, and turning contextToCustomElements off drops the owner while the flag stays.
  // Element numbers are used up even by elements that need no variable: in the first row the
  // static div leaves `_el$2` to the span. Backticks and `${` are escaped because the markup sits
  // in a JavaScript template literal, where they would end it or start a substitution.
  const ModuleCase rows[] = {
      {"outermost closing tag omitted, name consumed",
       "const a = <div>Hello</div>; const b = <span>{x}</span>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>Hello`); var _tmpl$2 = /* @__PURE__ */ "
       "_$template(`<span>`);"
       "const a = _tmpl$(); var _el$2 = _tmpl$2(); _$insert(_el$2, x); const b = _el$2;"},
      {"omitLastClosingTag off", "const a = <div>Hello</div>;", "omitLastClosingTag=false",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>Hello</div>`); const a = _tmpl$();"},
      {"equal templates are shared", "const a = <div/>; const b = <div/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); const a = _tmpl$(); const b = _tmpl$();"},
      {"custom element flag splits equal text", "const a = <div></div>; const b = <div is={kind}></div>;", "",
       "import { template as _$template } from \"r\"; import { getOwner as _$getOwner } from \"r\";"
       "import { effect as _$effect } from \"r\"; import { setAttribute as _$setAttribute } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`, "
       "1);"
       "const a = _tmpl$(); var _el$2 = _tmpl$2();"
       "_$effect(() => { return kind; }, (_v$) => { _$setAttribute(_el$2, \"is\", _v$); });"
       "_el$2._$owner = _$getOwner(); const b = _el$2;"},
      {"custom elements and slots get the owner",
       "const a = <my-el/>; const b = <slot/>; const c = <div is=\"x-y\"/>;", "",
       "import { template as _$template } from \"r\"; import { getOwner as _$getOwner } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<my-el>`, 1); var _tmpl$2 = /* @__PURE__ */ "
       "_$template(`<slot>`);"
       "var _tmpl$3 = /* @__PURE__ */ _$template(`<div is=x-y>`, 1);"
       "var _el$ = _tmpl$(); _el$._$owner = _$getOwner(); const a = _el$;"
       "var _el$2 = _tmpl$2(); _el$2._$owner = _$getOwner(); const b = _el$2;"
       "var _el$3 = _tmpl$3(); _el$3._$owner = _$getOwner(); const c = _el$3;"},
      {"owner off", "const a = <my-el/>;", "contextToCustomElements=false",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<my-el>`, 1); const a = _tmpl$();"},
      {"hydratable clones through getNextElement", "const a = <div>{x}</div>;", "hydratable=true",
       "import { template as _$template } from \"r\"; import { getNextElement as _$getNextElement } from "
       "\"r\";"
       "import { insert as _$insert } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _$getNextElement(_tmpl$); _$insert(_el$, x); const a = _el$;"},
      {"static list", "const a = <ul><li>a</li><li>b</li></ul>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<ul><li>a</li><li>b`); const a = _tmpl$();"},
      {"static list, all closed", "const a = <ul><li>a</li><li>b</li></ul>;", "omitLastClosingTag=false",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<ul><li>a</li><li>b</li></ul>`); const a = _tmpl$();"},
      {"noscript content is left out", "const a = <div><noscript><b>x</b></noscript></div>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><noscript>`); const a = _tmpl$();"},
      {"text after an element closes it", "const a = <div><p><b>x</b> tail</p></div>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><p><b>x</b> tail`); const a = _tmpl$();"},
      {"closed inline element keeps nested block closers",
       "const a = <div><span><div>x</div></span><i/></div>;", "omitNestedClosingTags=true",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><span><div>x</div></span><i>`); const a = _tmpl$();"},
      {"branch templates register before their parent", "const a = <div>{ok() ? <i/> : <b/>}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { memo as _$memo } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<i>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<b>`);"
       "var _tmpl$3 = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$3();"
       "_$insert(_el$, (() => { var _c$ = _$memo(() => { return !!ok(); }); return () => { return _c$() ? "
       "_tmpl$() : _tmpl$2(); }; })());"
       "const a = _el$;"},
      {"template text escapes", "const a = <div title=\"`${x}\">a &amp; b &lt; `</div>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div title=\"\\`\\${x}\">a &amp; b &lt; \\``); const a = "
       "_tmpl$();"},
      {"member and this names are components", "const a = <ui.Button/>;", "",
       "import { createComponent as _$createComponent } from \"r\"; const a = _$createComponent(ui.Button, "
       "{});"},
  };
  checkTable(rows, std::size(rows));
}

// Values pass through two layers: JSX strings are decoded once, then the result is escaped for
// HTML. So `&amp;lt;` becomes `&lt;` and is written as `&amp;lt;` again, whereas the braced "a<b"
// is not decoded and only escaped. An unknown reference such as `&bogus;` is plain text, so its
// ampersand is escaped. Skipping the second step would make the browser decode once too often and
// show a different value.
TEST(DomModule, StaticAttributeText) {
  // Quotes are dropped only where the value allows it: `main` can stand bare, but `a b` holds a
  // space and would split into two attributes. A bare value also needs a space after it, while a
  // closing quote ends the value by itself, hence `id="main"class=` when quotes are kept and
  // spacing is not. Style text loses its optional spaces, which lets `color:red;top:0` go
  // unquoted. A null style property is left out, and an empty style object writes no attribute at
  // all.
  const ModuleCase rows[] = {
      {"defaults", "const a = <div id=\"main\" class=\"a  b\"/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div id=main class=\"a b\">`); const a = _tmpl$();"},
      {"quotes kept, spacing left out", "const a = <div id=\"main\" class=\"a  b\"/>;", "omitQuotes=false",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div id=\"main\"class=\"a b\">`); const a = _tmpl$();"},
      {"quotes and spacing kept", "const a = <div id=\"main\" class=\"a  b\"/>;",
       "omitQuotes=false omitAttributeSpacing=false",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div id=\"main\" class=\"a b\">`); const a = _tmpl$();"},
      {"boolean and number values",
       "const a = <input disabled/>; const b = <input disabled={false} value={3}/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<input disabled>`);"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<input disabled=false value=3>`);"
       "const a = _tmpl$(); const b = _tmpl$2();"},
      {"strings decode once, then both escape for the HTML parser",
       "const a = <a title=\"x &amp;lt; y\"/>; const b = <a title={\"a<b\"}/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<a title=\"x &amp;lt; y\">`);"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<a title=a&lt;b>`); const a = _tmpl$(); const b = "
       "_tmpl$2();"},
      {"null writes no attribute, booleans their text",
       "const a = <div title={null} id={true} lang={false}/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div id=true lang=false>`); const a = _tmpl$();"},
      {"named and numeric references in strings",
       "const a = <a title=\"&copy; 2024 &#8212; &quot;x&quot; &bogus;\" alt=\"&#xA9;\"/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<a title=\"\u00A9 2024 \u2014 &quot;x&quot; &amp;bogus;\" "
       "alt=\u00A9>`); const a = _tmpl$();"},
      {"style text is normalised", "const a = <div style=\"color: red;  top: 0\"/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div style=color:red;top:0>`); const a = _tmpl$();"},
      {"static style objects",
       "const a = <div style={{color: \"red\", \"font-size\": 12, margin: null}}/>; const b = <p "
       "style={{}}/>;",
       "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div style=color:red;font-size:12>`);"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<p>`); const a = _tmpl$(); const b = _tmpl$2();"},
      {"className is the class, its white space collapsed as for class",
       "const a = <div className=\"a  b\"/>; const b = <svg className={\"c\"} class=\"d\"/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div class=\"a b\">`);"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<svg class=c class=d>`); const a = _tmpl$(); const b = "
       "_tmpl$2();"},
      {"recorded constant", "const x = \"hi\"; const a = <div title={x}/>;", "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div title=hi>`); const x = \"hi\"; const a = _tmpl$();"},
      {"unknown namespace", "const a = <div data:x=\"1\"/>;", "",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
      {"static namespaced attributes inside svg", "const a = <svg><use xlink:href=\"#a\" xml:space/></svg>;",
       "",
       "import { template as _$template } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<svg><use xlink:href=#a xml:space>`); const a = _tmpl$();"},
      {"element as attribute value", "const a = <div slot=<b/>/>;", "",
       "import { template as _$template } from \"r\"; import { effect as _$effect } from \"r\";"
       "import { setAttribute as _$setAttribute } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<b>`);"
       "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$2();"
       "_$effect(() => { return _tmpl$(); }, (_v$) => { _$setAttribute(_el$, \"slot\", _v$); }); const a = "
       "_el$;"},
  };
  checkTable(rows, std::size(rows));
}

// The third argument of insert is the node to insert before. It is left out when nothing static
// follows, so `{a}{b}` appends twice, in source order. When an element follows, that element
// serves as the anchor and costs no extra markup. When text follows, a `<!>` is placed in the
// template: `Hello {name}!` would otherwise parse as one text node with no point to insert at. The
// comment counts in the walk, so in the first row the span is reached by three sibling steps.
TEST(DomModule, Children) {
  // A value with a call or a property read anywhere in it is wrapped in an arrow, so that it is
  // read inside the insert and can update; `a + b` and `-n` have neither and are passed as they
  // are. For conditions only the test is memoised, so a branch is rebuilt when the test's result
  // changes and not on each change of its inputs. `ok()` is first turned into a boolean with `!!`,
  // as two different truthy values should count as equal; `a() > 1` is a boolean already.
  const ModuleCase rows[] = {
      {"marker between texts, walk past it", "const a = <div>Hello {name}!<span>{count()}</span></div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>Hello <!>!<span>`);"
       "var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$, name, _el$2);"
       "var _el$3 = _el$.firstChild.nextSibling.nextSibling.nextSibling; _$insert(_el$3, count); const a = "
       "_el$;"},
      {"next element is the marker", "const a = <div>{a}<b/></div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><b>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, a, _el$.firstChild); const a = _el$;"},
      {"walked marker", "const a = <div><i/>{a}<b/></div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><i></i><b>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, a, _el$.firstChild.nextSibling); const a = _el$;"},
      {"no marker at the end", "const a = <div><b/>{a}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><b>`); var _el$ = _tmpl$(); _$insert(_el$, a); const a "
       "= _el$;"},
      {"one run, two inserts", "const a = <div>{a}{b}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, a); _$insert(_el$, b); const a = _el$;"},
      {"static text joins", "const a = <p>Hello{\" \"}<b>{x}</b></p>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p>Hello <b>`);"
       "var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling; _$insert(_el$2, x); const a = _el$;"},
      {"component between texts", "const a = <p>Hi <Name/>!</p>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { createComponent as _$createComponent } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<p>Hi <!>!`);"
       "var _el$ = _tmpl$(); var _el$2 = _el$.firstChild.nextSibling;"
       "_$insert(_el$, _$createComponent(Name, {}), _el$2); const a = _el$;"},
      {"component before an element", "const a = <div><Comp/><span/></div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { createComponent as _$createComponent } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><span>`);"
       "var _el$ = _tmpl$(); _$insert(_el$, _$createComponent(Comp, {}), _el$.firstChild); const a = _el$;"},
      {"inserted value forms", "const a = <div>{user.name}{a + b}{fn(x)}{`t${x}`}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$();"
       "_$insert(_el$, () => { return user.name; }); _$insert(_el$, a + b); _$insert(_el$, () => { return "
       "fn(x); });"
       "_$insert(_el$, `t${x}`); const a = _el$;"},
      {"operators over reactive reads are read lazily", "const a = <div>{count() * 2}{`n${x.y}`}{-n}</div>;",
       "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$();"
       "_$insert(_el$, () => { return count() * 2; }); _$insert(_el$, () => { return `n${x.y}`; }); "
       "_$insert(_el$, -n);"
       "const a = _el$;"},
      {"binary condition is memoised as is", "const a = <div>{a() > 1 && <b/>}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { memo as _$memo } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<b>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _tmpl$2();"
       "_$insert(_el$, (() => { var _c$ = _$memo(() => { return a() > 1; }); return () => { return _c$() && "
       "_tmpl$(); }; })());"
       "const a = _el$;"},
      {"memo wrapper off", "const a = <div>{ok() ? <i/> : <b/>}</div>;", "memoWrapper=false",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<i>`); var _tmpl$2 = /* @__PURE__ */ _$template(`<b>`);"
       "var _tmpl$3 = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$3();"
       "_$insert(_el$, (() => { var _c$ = () => { return !!ok(); }; return () => { return _c$() ? _tmpl$() : "
       "_tmpl$2(); }; })());"
       "const a = _el$;"},
      {"or with an and on the left, nested branch", "const a = <div>{a() && b() || (c() ? d() : e)}</div>;",
       "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { memo as _$memo } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _el$ = "
       "_tmpl$();"
       "_$insert(_el$, (() => { var _c$ = _$memo(() => { return !!a(); });"
       " return () => { return _c$() && b() || (_$memo(() => { return !!c(); })() ? d() : e); }; })());"
       "const a = _el$;"},
      {"conditionals off", "const a = <div>{ok() ? x() : y}</div>;", "wrapConditionals=false",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$();"
       "_$insert(_el$, () => { return ok() ? x() : y; }); const a = _el$;"},
      {"spread child", "const a = <div>{...items}{...props.items}</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); var _el$ = _tmpl$();"
       "_$insert(_el$, items); _$insert(_el$, () => { return props.items; }); const a = _el$;"},
      {"hydratable dev walks by helper", "const a = <div><i/><span>{x}</span></div>;",
       "hydratable=true dev=true",
       "import { template as _$template } from \"r\"; import { getNextElement as _$getNextElement } from "
       "\"r\";"
       "import { getNextSibling as _$getNextSibling } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><i></i><span>`); var _el$ = _$getNextElement(_tmpl$);"
       "var _el$2 = _$getNextSibling(_el$.firstChild, \"span\"); _$insert(_el$2, x); const a = _el$;"},
      {"comments and whitespace lines", "const a = <div>\n  {/* note */}\n  <b>{x}</b>\n</div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div><b>`); var _el$ = _tmpl$(); var _el$2 = "
       "_el$.firstChild;"
       "_$insert(_el$2, x); const a = _el$;"},
      {"fragment children in place", "const a = <div><>x<b/></>{y}<>z</></div>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>x<b></b><!>z`); var _el$ = _tmpl$();"
       "var _el$2 = _el$.firstChild.nextSibling.nextSibling; _$insert(_el$, y, _el$2); const a = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// In the Children rows a later walk starts again at `_el$.firstChild`. With a long list before it,
// the walk has to continue from the last variable instead, or the code for n siblings would grow
// with the square of n.
TEST(DomModule, LongChildListsWalkFromTheLastVariable) {
  std::string bs;
  for (int i = 0; i < 34; ++i) bs += "<b></b>";
  std::string walk34 = "_el$.firstChild";
  // firstChild is the b at index 0, so 34 sibling steps reach index 34, the first i element.
  for (int i = 0; i < 34; ++i) walk34 += ".nextSibling";
  std::string input = "const a = <div>" + bs + "<i>{x}</i><i>{y}</i>{z}<p/></div>;";
  // Only the first walk is long. The second i is one step from `_el$2`, and the anchor for z, the
  // p element, is one step from `_el$3`. Both i elements keep their closers because something
  // follows them; the p is last and stays open.
  std::string expected =
      std::string("import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";") +
      "var _tmpl$ = /* @__PURE__ */ _$template(`<div>" + bs + "<i></i><i></i><p>`);" +
      "var _el$ = _tmpl$(); var _el$2 = " + walk34 + "; _$insert(_el$2, x);" +
      "var _el$3 = _el$2.nextSibling; _$insert(_el$3, y);" +
      "_$insert(_el$, z, _el$3.nextSibling); const a = _el$;";
  checkCase({"long list", input.c_str(), "", expected.c_str()});

  // A hundred thousand dynamic siblings compile in linear size.
  std::string many = "const a = <div>";
  // Each b holds a dynamic child, so each one needs a variable of its own and the chain of
  // variables is as long as the list.
  for (int i = 0; i < 100000; ++i) many += "<b>{t}</b>";
  many += "</div>;";
  Outcome out = compile(many, "");
  ASSERT_TRUE(out.ok) << out.error;
  // Continuing from the previous variable costs about 75 characters per sibling: 7 of markup,
  // about 40 for the variable and about 25 for the insert. Walking each time from the first child
  // would add 12 characters per step, some 60 billion in total, so the bound of 120 tells the two
  // apart with room for small changes in the printed form.
  EXPECT_LT(out.code.size(), size_t(100000) * 120);
}

// One message is reported per module, and these rows fix which. Between statements it is the
// earlier one in the source. Between an element and the JSX in its attribute value, the outer
// element's own error wins, even though `use:my-tip` stands after the title that holds the bad
// `data:x`.
TEST(DomModule, Errors) {
  // The last row is the second without the outer error: it shows that a nested failure is not lost
  // when the element around it compiles.
  const ModuleCase rows[] = {
      {"first error wins", "const a = <div on:click=\"go()\"/>; const b = <div data:x=\"1\"/>;", "",
       "!GenericFailure, An on: or oncapture: listener must be an expression in braces"},
      {"enclosing failure replaces the nested one", "const a = <div title={<i data:x=\"1\"/>} use:my-tip/>;",
       "", "!GenericFailure, A use: directive must be named by a JavaScript identifier"},
      {"nested failure stands when the parent succeeds", "const a = <div title={<i data:x=\"1\"/>}/>;", "",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
  };
  checkTable(rows, std::size(rows));
}

// The input has to come back as an ordinary failed outcome; running out of stack would bring down
// the whole test program. No message is pinned, only that the compile does not succeed.
TEST(DomModule, DeepNestingFailsCleanly) {
  std::string input = "const a = ";
  for (int i = 0; i < 20000; ++i) input += "<b>{x}";
  // As many closers as openers keep the source well formed, so the failure comes from the depth
  // and not from a syntax error.
  for (int i = 0; i < 20000; ++i) input += "</b>";
  input += ";";
  Outcome out = compile(input, "");
  EXPECT_FALSE(out.ok);
}

TEST(DomModule, EqualTemplatesAreSharedInModulesWithManyTemplates) {
  // The first templates are looked up one way and later ones another: equal text must find
  // its template on both sides of the switch, and each new text gets the next number.
  std::string input;
  // Twenty distinct titles, 0 to 19, make twenty distinct templates; equal titles would be shared
  // and throw off the numbering checked below.
  for (int i = 0; i < 20; ++i)
    input += "const a" + std::to_string(i) + " = <div title=\"" + std::to_string(i) + "\"/>;";
  // Repeats the first and the last of the twenty texts, so an early and a late entry are both
  // looked up again.
  input += "const b0 = <div title=\"0\"/>; const b1 = <div title=\"19\"/>;";
  // Title 20 is the only new text: b2 registers it and b3 must find it. b4 then goes back to an
  // early entry after that registration, to show that it can still be found.
  input += "const b2 = <div title=\"20\"/>; const b3 = <div title=\"20\"/>; const b4 = <div title=\"5\"/>;";
  Outcome out = compile(input, "");
  ASSERT_TRUE(out.ok) << out.error;
  // Turns a zero-based index into a name. The first template has no number and the second is 2, so
  // index 1 gives `_tmpl$2`, index 20 gives `_tmpl$21`, and `_tmpl$1` does not occur.
  auto name = [](int n) { return n == 0 ? std::string("_tmpl$") : "_tmpl$" + std::to_string(n + 1); };
  for (int i = 0; i < 20; ++i) {
    // The space after the variable and the `();` after the template name make the match exact;
    // without them a1 would also match a10, and `_tmpl$2` would match `_tmpl$20`.
    EXPECT_NE(out.code.find("const a" + std::to_string(i) + " = " + name(i) + "();"), std::string::npos) << i;
  }
  const std::pair<const char*, int> repeats[] = {{"b0", 0}, {"b1", 19}, {"b2", 20}, {"b3", 20}, {"b4", 5}};
  for (const auto& [var, n] : repeats) {
    EXPECT_NE(out.code.find(std::string("const ") + var + " = " + name(n) + "();"), std::string::npos) << var;
  }
  // The lookups above would still pass if a repeated text had been declared a second time without
  // being used, so the declarations are counted too. The prefix matches a template declaration
  // whatever its number.
  size_t declarations = 0;
  for (size_t at = out.code.find("var _tmpl$"); at != std::string::npos;
       at = out.code.find("var _tmpl$", at + 1))
    ++declarations;
  // Twenty templates from the loop and one for title 20; the repeats of 0, 19, 20 and 5 add none.
  EXPECT_EQ(declarations, 21u);
}

}  // namespace
}  // namespace jsx::dom::testing
