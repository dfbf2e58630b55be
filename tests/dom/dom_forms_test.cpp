// JSX forms that mean a plainer form: element attribute values without braces, fragments among
// children, and the namespaced attribute forms (`on:`, `oncapture:`, `attr:`, `use:`, XML
// namespaces) of native elements.

#include "dom_test_support.h"

namespace jsx::dom::testing {
namespace {

// Stringising with # keeps the helper name as a bare token, so even I(template), a C++ keyword, is
// legal here. The result is a string literal that joins its neighbours, so the expected module in
// a row is one literal built from I, T, BODY and loose text: I(use) gives `import { use as _$use }
// from "r";`.
#define I(h) "import { " #h " as _$" #h " } from \"r\";"
// Declares only the unnumbered first template, `_tmpl$`, and its argument must be a string literal
// for the pieces to join. A row that needs a second template writes `_tmpl$2` out by hand, and T
// then stands for the inner element, whose template is registered first.
#define T(html) "var _tmpl$ = /* @__PURE__ */ _$template(`" html "`);"
// Fits a row whose single outer element is cloned from `_tmpl$` and bound to `a`: clone, then the
// statements in order, then the binding last, so `a` sees a finished element. Rows where the outer
// element comes from `_tmpl$2` cannot use it and spell the whole sequence out.
#define BODY(statements) "var _el$ = _tmpl$();" statements "const a = _el$;"

// Each form compiles to the very module its plain counterpart does.
TEST(DomForms, MeanTheirPlainCounterparts) {
  // Each row pairs a form with its plain spelling. Fragments dissolve into the surrounding list,
  // so `a<>b<i/>{x}</>c` has to join a and b into the one text `ab`. A children attribute counts
  // only when nothing stands between the tags: white space with a line break is nothing, so x() is
  // kept there, while `y{z}` drops x() from the output entirely. A string attribute is decoded
  // before it becomes content, which is why `a &lt; b` equals the braced string `a < b`.
  const FormPair pairs[] = {
      {"element value of a native attribute", "const a = <div title=<b>{t()}</b> id=\"x\"/>;",
       "const a = <div title={<b>{t()}</b>} id=\"x\"/>;", ""},
      {"fragment value", "const a = <div title=<>a{b}</>/>;", "const a = <div title={<>a{b}</>}/>;", ""},
      {"element value of a prop", "const a = <Comp icon=<Icon size={s()}/> x={1}/>;",
       "const a = <Comp icon={<Icon size={s()}/>} x={1}/>;", ""},
      {"element value in a spread", "const a = <div {...p} a=<b/>/>;", "const a = <div {...p} a={<b/>}/>;",
       ""},
      {"element value of a child property", "const a = <div textContent=<i/>/>;",
       "const a = <div textContent={<i/>}/>;", ""},
      {"element value inside a static subtree", "const a = <div><p><i title=<b/>/></p></div>;",
       "const a = <div><p><i title={<b/>}/></p></div>;", ""},
      {"fragment among native children", "const a = <div>a<>b<i/>{x}</>c</div>;",
       "const a = <div>ab<i/>{x}c</div>;", ""},
      {"nested and empty fragments", "const a = <ul><><li/><><li>{y}</li></></><></></ul>;",
       "const a = <ul><li/><li>{y}</li></ul>;", ""},
      {"fragment in a static subtree", "const a = <div><p><>x<b/></></p>{y}</div>;",
       "const a = <div><p>x<b/></p>{y}</div>;", ""},
      {"fragment beside a spread", "const a = <div {...p}><></></div>;", "const a = <div {...p}></div>;", ""},
      {"fragment of component children", "const a = <Comp><>x</></Comp>;", "const a = <Comp>x</Comp>;", ""},
      {"fragment among component children", "const a = <Comp>{a()}<><b/>{c}</></Comp>;",
       "const a = <Comp>{a()}<b/>{c}</Comp>;", ""},
      {"spread child of a fragment", "const a = <>{...p.items}</>;", "const a = <>{p.items}</>;", ""},
      {"xlink attribute outside svg", "const a = <use xlink:href=\"#a\"/>;",
       "const a = <use xlink:href={\"#a\"}/>;", ""},
      {"children is the content", "const a = <div children={x()} id=\"i\"/>;",
       "const a = <div id=\"i\">{x()}</div>;", ""},
      {"children inside a static subtree", "const a = <div><p><i children=\"a &lt; b\"/></p></div>;",
       "const a = <div><p><i>{\"a < b\"}</i></p></div>;", ""},
      {"children between the tags win over the attribute", "const a = <p children={x()}>y{z}</p>;",
       "const a = <p>y{z}</p>;", ""},
      {"children over lines of white space", "const a = <p children={x()}>\n  </p>;",
       "const a = <p>{x()}</p>;", ""},
      {"static className is the class", "const a = <div className=\"a\"><my-el className={\"b\"}/></div>;",
       "const a = <div class=\"a\"><my-el class={\"b\"}/></div>;", ""},
  };
  // The comparison is between two inputs, so it pins no output text; the written-out modules in
  // the other tables do that.
  checkSameModules(pairs, std::size(pairs));
}

// The prefix picks the route. `on:` goes through addEvent, `oncapture:` calls addEventListener
// directly with true, `attr:` ends in setAttribute even for names such as value and class, and
// `use:` passes an accessor so the directive can read the value again later. A directive without a
// value gets an accessor that returns true.
TEST(DomForms, NamespacedAttributes) {
  // Columns are label, input, options and expected module. Handler pairs differ by prefix:
  // `on:input={[pick, 1]}` hands the array to addEvent, while `oncapture:Focus={[log, "f"]}`
  // becomes a call log("f", e), data before event, and the one-element `[h]` is just h. After a
  // spread, `prop:value` is merged into the spread's props, but use:, on: and xlink:href stay
  // separate statements after it. In the foreignObject row the walk is use, then its sibling
  // foreignObject, then that one's first child, the i element.
  const ModuleCase rows[] = {
      {"on: listens under the exact name, never delegated",
       "const a = <div on:my-Event={f} on:click={() => go()} on:input={[pick, 1]}/>;", "",
       I(template) I(addEvent) T("<div>")
           BODY("_$addEvent(_el$, \"my-Event\", f); _$addEvent(_el$, \"click\", () => go());"
                "_$addEvent(_el$, \"input\", [pick, 1]);")},
      {"oncapture: listens in the capture phase",
       "const a = <div oncapture:click={f} oncapture:Focus={[log, \"f\"]} oncapture:x={[h]}/>;", "",
       I(template) T("<div>") BODY("_el$.addEventListener(\"click\", f, true);"
                                   "_el$.addEventListener(\"Focus\", (e) => { return log(\"f\", e); }, true);"
                                   "_el$.addEventListener(\"x\", h, true);")},
      {"attr: always sets the attribute, in an effect when live",
       "const N = 2; const a = <input attr:value={v()} attr:class={c} attr:n={N} attr:s=\"a &amp; b\" "
       "attr:hidden/>;",
       "",
       I(template) I(effect) I(setAttribute) T("<input>") "const N = 2;" BODY(
           "_$effect(() => { return v(); }, (_v$) => { _$setAttribute(_el$, \"value\", _v$); });"
           "_$effect(() => { return c; }, (_v$) => { _$setAttribute(_el$, \"class\", _v$); });"
           "_$setAttribute(_el$, \"n\", N); _$setAttribute(_el$, \"s\", \"a & b\");"
           "_$setAttribute(_el$, \"hidden\", \"\");")},
      {"attr: without effects", "const a = <div attr:x={v()}/>;", "effectWrapper=false",
       I(template) I(setAttribute) T("<div>") BODY("_$setAttribute(_el$, \"x\", v());")},
      {"use: calls the directive with the element and an accessor, in attribute order",
       "const a = <input use:model={[get, set]} use:focus title={t()} use:tip=\"hi\"/>;", "",
       I(template) I(use) I(effect) I(setAttribute) T("<input>")
           BODY("_$use(model, _el$, () => { return [get, set]; });"
                "_$use(focus, _el$, () => { return true; });"
                "_$effect(() => { return t(); }, (_v$) => { _$setAttribute(_el$, \"title\", _v$); });"
                "_$use(tip, _el$, () => { return \"hi\"; });")},
      {"use: compiles JSX in its value", "const a = <div use:tip={<b>{x}</b>}/>;", "",
       I(template) I(insert) I(use)
           T("<b>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
                    "var _el$ = _tmpl$2(); _$use(tip, _el$, () => { return (() => { var _el$2 = _tmpl$(); "
                    "_$insert(_el$2, x); return _el$2; })(); }); const a = _el$;"},
      {"use: only where it is used", "const a = <div on:x={f}/>;", "",
       I(template) I(addEvent) T("<div>") BODY("_$addEvent(_el$, \"x\", f);")},
      {"namespaced forms after a spread",
       "const a = <input {...p} use:model={v} on:input={f} xlink:href=\"#a\" prop:value={w}/>;", "",
       I(template) I(spread) I(mergeProps) I(use) I(setAttributeNS) I(addEvent) T("<input>")
           BODY("_$spread(_el$, _$mergeProps(p, { value: w }), false);"
                "_$use(model, _el$, () => { return v; }); _$addEvent(_el$, \"input\", f);"
                "_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:href\", \"#a\");")},
      // The HTML parser namespaces these inside svg and math, and not below foreignObject.
      {"static namespaced attributes in markup",
       "const a = <svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#s\" xml:lang=\"en\"/>"
       "<foreignObject><i xlink:href=\"#t\"/></foreignObject></svg>;",
       "",
       I(template) I(setAttributeNS)
           T("<svg xmlns:xlink=http://www.w3.org/1999/xlink><use xlink:href=#s xml:lang=en></use>"
             "<foreignObject><i>")
               BODY("var _el$2 = _el$.firstChild.nextSibling; var _el$3 = _el$2.firstChild;"
                    "_$setAttributeNS(_el$3, \"http://www.w3.org/1999/xlink\", \"xlink:href\", \"#t\");")},
      {"namespaces the parser leaves alone are set on the node",
       "const a = <svg svg:x=\"1\" xlink:foo=\"2\"/>;", "",
       I(template) I(setAttributeNS) T("<svg>")
           BODY("_$setAttributeNS(_el$, \"http://www.w3.org/2000/svg\", \"svg:x\", \"1\");"
                "_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:foo\", \"2\");")},
      {"a template of its own is not inside the svg around it",
       "const a = <svg>{ok && <use xlink:href=\"#a\"/>}</svg>;", "",
       I(template) I(insert) I(setAttributeNS)
           T("<use>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<svg>`); var _el$ = _tmpl$2();"
                      "_$insert(_el$, () => { return ok && (() => { var _el$2 = _tmpl$(); "
                      "_$setAttributeNS(_el$2, "
                      "\"http://www.w3.org/1999/xlink\", \"xlink:href\", \"#a\"); return _el$2; })(); }); "
                      "const a = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// What stays an error stands for input that means nothing to a DOM node.
TEST(DomForms, InputWithoutMeaning) {
  // An expected text that starts with `!` stands for a failed compile, giving the error's name and
  // message. Directive names are emitted as a bare identifier, as in `_$use(model, ...)`, so
  // `my-tip` and the reserved word `class` cannot be accepted. A listener given as a string and
  // one with no value share a message, and the static subtree row shows that an element without
  // dynamic parts is checked too.
  const ModuleCase rows[] = {
      {"unknown prefix", "const a = <div data:x=\"1\"/>;", "",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
      {"unknown prefix in a static subtree", "const a = <div><p foo:bar/></div>;", "",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
      {"directive name with a dash", "const a = <div use:my-tip={x}/>;", "",
       "!GenericFailure, A use: directive must be named by a JavaScript identifier"},
      {"directive name that is a reserved word", "const a = <div use:class={x}/>;", "",
       "!GenericFailure, A use: directive must be named by a JavaScript identifier"},
      {"listener as a string", "const a = <div on:click=\"go()\"/>;", "",
       "!GenericFailure, An on: or oncapture: listener must be an expression in braces"},
      {"listener missing", "const a = <div {...p} oncapture:click/>;", "",
       "!GenericFailure, An on: or oncapture: listener must be an expression in braces"},
  };
  checkTable(rows, std::size(rows));
}

}  // namespace
}  // namespace jsx::dom::testing
