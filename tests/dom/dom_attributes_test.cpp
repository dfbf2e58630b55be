// DOM output: dynamic attributes, classes and styles, events, effects and refs, spreads.

#include "dom_test_support.h"

namespace jsx::dom::testing {
namespace {

// The helper name is turned into text and joined with its prefix, so `I(effect)` gives the import
// of `effect` as `_$effect`. Neighbouring literals join into one string, which makes the order of
// the `I(...)` calls in a row part of the expected module text.
#define I(h) "import { " #h " as _$" #h " } from \"r\";"
// Covers the first template of a module, whose name carries no number; rows with a second one
// write `_tmpl$2` out. The argument must be a string literal, since it is joined to its neighbours
// by the compiler. Expected template text is in its short form: closing tags at the end are
// dropped while one before a sibling stays, as in `<div><p></p><ul><li></li></ul><b>`, and quotes
// appear where the value needs them, so `class=a` but `class="a b"`.
#define T(html) "var _tmpl$ = /* @__PURE__ */ _$template(`" html "`);"
// Fits a module with one element that needs a variable: it is made from the first template, the
// statements run on it, and only then is it assigned to `a`. Rows write the text out themselves
// when nothing dynamic is left (`const a = _tmpl$();`), when there are two declarations, since the
// second element is `_el$2`, or when the element's own template is not the first.
#define BODY(statements) "var _el$ = _tmpl$();" statements "const a = _el$;"

// A style object with plain keys is split by entry. `top: 0` is known at compile time and moves
// into the template as `style=top:0`; `c()`, a bare unknown `c` and `ok ? 1 : 2` each get their
// own effect around `setStyleProperty`; a name bound to a constant is set once, without an effect.
// One computed key such as `[k]` stops the split, and the whole object goes to the `style` helper.
// With inline styles off even a constant string leaves the template and is applied by one `style`
// call.
TEST(DomAttributes, ClassesAndStyles) {
  // The third field holds options, empty for the defaults. In a class array, constant parts fold
  // into the template: `a`, ` b ` and `c: true` give `a b c`, `d: false` vanishes and `e: on()`
  // becomes a live toggle. One unknown item, as in `[base, "x"]`, sends the whole array to the
  // `className` helper instead. A key holding several names cannot use `classList.toggle`, which
  // takes a single name, so `btn` and `primary` go through `add` or `remove` in one call. An empty
  // key produces no code.
  const ModuleCase rows[] = {
      {"style object with a dynamic entry", "const a = <div style={{color: c(), top: 0}}/>;", "",
       I(template) I(setStyleProperty) I(effect) T("<div style=top:0>")
           BODY("_$effect(() => { return c(); }, (_v$) => { _$setStyleProperty(_el$, \"color\", _v$); });")},
      {"every entry without a compile-time value is live",
       "const a = <div style={{color: on() ? \"red\" : \"blue\", left: ok ? 1 : 2, top: c}}/>;", "",
       I(template) I(setStyleProperty) I(effect) T("<div>") BODY(
           "_$effect(() => { return on() ? \"red\" : \"blue\"; }, (_v$) => { _$setStyleProperty(_el$, "
           "\"color\", _v$); });"
           "_$effect(() => { return ok ? 1 : 2; }, (_v$) => { _$setStyleProperty(_el$, \"left\", _v$); });"
           "_$effect(() => { return c; }, (_v$) => { _$setStyleProperty(_el$, \"top\", _v$); });")},
      {"a constant style entry is set once", "const c = \"red\"; const a = <div style={{color: c}}/>;", "",
       I(template) I(setStyleProperty)
           T("<div>") "const c = \"red\";" BODY("_$setStyleProperty(_el$, \"color\", c);")},
      {"style entries without effects", "const a = <div style={{color: c()}}/>;", "effectWrapper=false",
       I(template) I(setStyleProperty) T("<div>") BODY("_$setStyleProperty(_el$, \"color\", c());")},
      {"computed style key", "const a = <div style={{[k]: 1}}/>;", "",
       I(template) I(style) I(effect) T("<div>")
           BODY("_$effect(() => { return { [k]: 1 }; }, (_v$, _$p) => { _$style(_el$, _v$, _$p); });")},
      {"inline styles off: a string is applied once, an expression stays live",
       "const a = <div style=\"color: red\"/>; const b = <div style={s()}/>;", "inlineStyles=false",
       I(template) I(style) I(effect)
           T("<div>") "var _el$ = _tmpl$(); _$style(_el$, \"color: red\"); const a = _el$;"
                      "var _el$2 = _tmpl$(); _$effect(() => { return s(); }, (_v$, _$p) => { _$style(_el$2, "
                      "_v$, _$p); }); const b = _el$2;"},
      {"class array folding", "const a = <div class={[\"a\", \" b \", {c: true, d: false, e: on()}]}/>;", "",
       I(template) I(effect) T("<div class=\"a b c\">")
           BODY("_$effect(() => { return !!on(); }, (_v$) => { _el$.classList.toggle(\"e\", _v$); });")},
      {"className array writes class",
       "const a = <div className={[\"a\"]}/>; const b = <div className=\"a\"/>;", "",
       I(template) T("<div class=a>") "const a = _tmpl$(); const b = _tmpl$();"},
      {"unfoldable class array", "const a = <div class={[base, \"x\"]}/>;", "",
       I(template) I(className) I(effect) T("<div>") BODY(
           "_$effect(() => { return [base, \"x\"]; }, (_v$, _$p) => { _$className(_el$, _v$, _$p); });")},
      {"class object toggles are live, static ones run once",
       "const a = <div class={{a: on(), b: 1, c: x}}/>;", "",
       I(template) I(effect) T("<div>")
           BODY("{ _$effect(() => { return !!on(); }, (_v$) => { _el$.classList.toggle(\"a\", _v$); });"
                "_el$.classList.toggle(\"b\", !!1);"
                "_$effect(() => { return !!x; }, (_v$) => { _el$.classList.toggle(\"c\", _v$); }); }")},
      {"classList object compiles like a class object",
       "const k = 0; const a = <li classList={{done: done(), k}}/>;", "",
       I(template) I(effect) T("<li>") "const k = 0;" BODY(
           "{ _$effect(() => { return !!done(); }, (_v$) => { "
           "_el$.classList.toggle(\"done\", _v$); }); _el$.classList.toggle(\"k\", "
           "!!k); }")},
      {"classList with any other value takes the className helper",
       "const a = <p classList={cls()}/>; const b = <p classList=\"x &amp; y\"/>; const c = <p "
       "classList={{[k]: 1}}/>;",
       "",
       I(template) I(className) I(effect) T(
           "<p>") "var _el$ = _tmpl$(); _$effect(() => { return cls(); }, (_v$, _$p) => { _$className(_el$, "
                  "_v$, _$p); }); const a = _el$;"
                  "var _el$2 = _tmpl$(); _$className(_el$2, \"x & y\"); const b = _el$2;"
                  "var _el$3 = _tmpl$(); _$effect(() => { return { [k]: 1 }; }, (_v$, _$p) => { "
                  "_$className(_el$3, _v$, _$p); }); const c = _el$3;"},
      {"class toggles without effects", "const a = <div class={[{a: x()}]} classList={{b: y()}}/>;",
       "effectWrapper=false",
       I(template) T("<div>")
           BODY("_el$.classList.toggle(\"a\", !!x()); { _el$.classList.toggle(\"b\", !!y()); }")},
      {"keys with several class names are added and removed together",
       "const a = <div class={{\" btn  primary\": on(), \" solo \": x, \"\": y}} classList={{\"a b\": 1}}/>;",
       "",
       I(template) I(effect) T("<div>")
           BODY("{ _$effect(() => { return !!on(); }, (_v$) => { _el$.classList[_v$ ? \"add\" : "
                "\"remove\"](\"btn\", \"primary\"); });"
                "_$effect(() => { return !!x; }, (_v$) => { _el$.classList.toggle(\"solo\", _v$); }); }"
                "{ _el$.classList[!!1 ? \"add\" : \"remove\"](\"a\", \"b\"); }")},
      {"a constant class toggle runs once", "const x = \"on\"; const a = <div class={[{a: x}]}/>;", "",
       I(template) T("<div>") "const x = \"on\";" BODY("_el$.classList.toggle(\"a\", !!x);")},
      {"Unicode white space is trimmed from class names and collapsed in class and style text",
       "const a = <div class={[\"\xE3\x80\x80"
       "a\xC2\xA0\", \"b\xE2\x80\xA8\"]}/>;"
       " const b = <p class=\" x\xC2\xA0\r\n y\" style=\"top:\xE2\x80\x83 0\"/>;",
       "",
       I(template) T("<div class=\"a b\">") "var _tmpl$2 = /* @__PURE__ */ _$template(`<p class=\" x y\" "
                                            "style=top:0>`);"
                                            "const a = _tmpl$(); const b = _tmpl$2();"},
  };
  // In the last row the source literal is broken before the letter `a` because a hexadecimal
  // escape takes every hex digit that follows it: written in one piece, `\x80a` would be read as a
  // single escape.
  checkTable(rows, std::size(rows));
}

// The tag decides between property and attribute: `value` on an `input` is assigned to the node,
// on a `div` it goes through `setAttribute`. The tag is compared without case, so `inPut` counts
// as an input, though the template keeps its spelling. `textContent`, `innerHTML` and `innerText`
// are assigned after the node exists, with `{5}` as the text `5` and `{null}` as empty text. Their
// strings are decoded at compile time, `a &amp; b` to `a & b`, because a property assignment does
// not decode references. A bare `children` produces no code.
TEST(DomAttributes, DynamicAttributesAndProperties) {
  // The `prop:` prefix is dropped and the rest names a property on whatever tag it stands: no
  // value means `true`, the constant `n` is assigned once, and the unknown `t` stays live.
  // `use:tip={x}` calls `use` with the variable `tip`, the element and a function returning `x`,
  // without an effect. Where the value is itself an element, that inner element takes `_tmpl$` and
  // its host `_tmpl$2`, so these rows cannot use `BODY`; the inner element is created inside the
  // effect's first function.
  const ModuleCase rows[] = {
      {"setAttribute effect", "const a = <div title={t}/>;", "",
       I(template) I(effect) I(setAttribute) T("<div>")
           BODY("_$effect(() => { return t; }, (_v$) => { _$setAttribute(_el$, \"title\", _v$); });")},
      {"setAttribute without effects", "const a = <div title={t} aria-label={l}/>;", "effectWrapper=false",
       I(template) I(setAttribute) T("<div>")
           BODY("_$setAttribute(_el$, \"title\", t); _$setAttribute(_el$, \"aria-label\", l);")},
      {"form control properties, one effect each", "const a = <input value={v} checked={c}/>;", "",
       I(template) I(effect) T("<input>")
           BODY("_$effect(() => { return v; }, (_v$) => { _el$.value = _v$; });"
                "_$effect(() => { return c; }, (_v$) => { _el$.checked = _v$; });")},
      {"value on a div is an attribute", "const a = <div value={v}/>;", "",
       I(template) I(effect) I(setAttribute) T("<div>")
           BODY("_$effect(() => { return v; }, (_v$) => { _$setAttribute(_el$, \"value\", _v$); });")},
      {"tag compared without case", "const a = <inPut value={v}/>;", "effectWrapper=false",
       I(template) T("<inPut>") BODY("_el$.value = v;")},
      {"child properties (strings decoded once)",
       "const a = <div textContent=\"a &amp; b\" innerHTML={html} innerText={5} children/>;", "",
       I(template) I(effect) T("<div>") BODY("_el$.textContent = \"a & b\"; _$effect(() => { return "
                                             "html; }, (_v$) => { _el$.innerHTML = _v$; });"
                                             "_el$.innerText = \"5\";")},
      {"a static null child property empties the node", "const a = <div innerText={null}/>;", "",
       I(template) T("<div>") BODY("_el$.innerText = \"\";")},
      {"prop attributes: live values in effects, static ones once",
       "const n = 3; const a = <div prop:textContent=\"a &amp; b\" prop:value={v()} prop:hidden "
       "prop:tabIndex={n} "
       "prop:title={t}/>;",
       "",
       I(template) I(effect) T("<div>") "const n = 3;" BODY(
           "_el$.textContent = \"a & b\"; _$effect(() => { return v(); }, (_v$) => { _el$.value = _v$; });"
           "_el$.hidden = true; _el$.tabIndex = n; _$effect(() => { return t; }, (_v$) => { _el$.title = "
           "_v$; });")},
      {"prop attributes without effects", "const a = <input prop:value={v()}/>;", "effectWrapper=false",
       I(template) T("<input>") BODY("_el$.value = v();")},
      {"namespaced attribute", "const a = <use xlink:href={icon()}/>; const b = <use xlink:href={\"#a\"}/>;",
       "",
       I(template) I(effect) I(setAttributeNS)
           T("<use>") "var _el$ = _tmpl$(); _$effect(() => { return icon(); }, (_v$) => { "
                      "_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:href\", _v$); }); "
                      "const "
                      "a = _el$;"
                      "var _el$2 = _tmpl$(); _$setAttributeNS(_el$2, \"http://www.w3.org/1999/xlink\", "
                      "\"xlink:href\", \"#a\"); const b = _el$2;"},
      {"namespaced attribute without effects", "const a = <use xlink:href={icon()}/>;", "effectWrapper=false",
       I(template) I(setAttributeNS) T("<use>")
           BODY("_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:href\", icon());")},
      {"child properties are never template text, at any depth",
       "const a = <div>{a()}<p innerHTML=\"<em>x</em>\"/><ul><li textContent={t}/></ul><b "
       "classList=\"c\"/></div>;",
       "",
       I(template) I(insert) I(className) I(effect)
           T("<div><p></p><ul><li></li></ul><b>") "var _el$ = _tmpl$(); _$insert(_el$, a, _el$.firstChild);"
                                                  "var _el$2 = _el$.firstChild;"
                                                  "_el$2.innerHTML = \"<em>x</em>\";"
                                                  "var _el$3 = _el$.firstChild.nextSibling;"
                                                  "var _el$4 = _el$3.firstChild;"
                                                  "_$effect(() => { return t; }, (_v$) => { "
                                                  "_el$4.textContent = "
                                                  "_v$; });"
                                                  "var _el$5 = _el$.firstChild.nextSibling.nextSibling;"
                                                  "_$className(_el$5, \"c\"); const a = _el$;"},
      // Outside SVG the HTML parser would leave the attribute out of its namespace: the node gets it.
      {"namespaced string value outside svg", "const a = <use xlink:href=\"#a\"/>;", "",
       I(template) I(setAttributeNS) T("<use>")
           BODY("_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:href\", \"#a\");")},
      {"directive", "const a = <div use:tip={x}/>;", "",
       I(template) I(use) T("<div>") BODY("_$use(tip, _el$, () => { return x; });")},
      {"prop element value", "const a = <div prop:x=<b/>/>;", "",
       I(template) I(effect) T("<b>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
                                      "var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, (_v$) => { "
                                      "_el$.x = _v$; }); const a = _el$;"},
      {"child property element value", "const a = <div innerHTML=<b/>/>;", "",
       I(template) I(effect) T("<b>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
                                      "var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, (_v$) => { "
                                      "_el$.innerHTML = _v$; });"
                                      "const a = _el$;"},
      {"style element value", "const a = <div style=<b/>/>;", "inlineStyles=false",
       I(template) I(style) I(effect) T("<b>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
                                               "var _el$ = _tmpl$2(); _$effect(() => { return _tmpl$(); }, "
                                               "(_v$, _$p) => { _$style(_el$, _v$, _$p); });"
                                               "const a = _el$;"},
  };
  // Each table ends in one call that takes the row count from the array, so a row added above is
  // checked without a change here.
  checkTable(rows, std::size(rows));
}

// A delegated handler is stored on the element as `$$click`, and its event name must also reach
// the one `_$delegateEvents` call at the end of the module. Direct storing needs an inline
// function or a name that an import or `const` has bound earlier in the source. A function
// declaration, a member such as `props.down`, or a `const` bound later goes through `addEvent`
// with `true` as its last argument. Both ways register the event, so in the `onMouseDown` row
// `mousedown` comes before `click`, in order of first use.
TEST(DomAttributes, Events) {
  // A pair such as `[select, item.id]` is split into `$$click` and `$$clickData`, while `[select,
  // {id: 1}]` stays whole and goes to `addEvent`. Events that are not delegated use
  // `addEventListener` when the handler is known to be a function, here also a declaration like
  // `save`, and `addEvent` without the final `true` for an unknown `h`. There a pair becomes a
  // wrapper that passes the data first and the event second: `log("scroll", e)`. The options move
  // events across this line: `scroll` can be added to the delegated ones, and `click` becomes a
  // plain listener when delegation is off.
  const ModuleCase rows[] = {
      {"delegated arrow", "const a = <button onClick={() => count++}/>;", "",
       I(template) I(delegateEvents) T("<button>")
           BODY("_el$.$$click = () => count++;") "_$delegateEvents([\"click\"]);"},
      {"handler with data", "const a = <button onClick={[select, item.id]}/>;", "",
       I(template) I(delegateEvents) T("<button>")
           BODY("{ _el$.$$click = select; _el$.$$clickData = item.id; }") "_$delegateEvents([\"click\"]);"},
      {"one-element array", "const a = <button onClick={[select]}/>;", "",
       I(template) I(delegateEvents) T("<button>")
           BODY("_el$.$$click = select;") "_$delegateEvents([\"click\"]);"},
      {"array that cannot be split", "const a = <button onClick={[select, {id: 1}]}/>;", "",
       I(template) I(addEvent) I(delegateEvents) T("<button>")
           BODY("_$addEvent(_el$, \"click\", [select, { id: 1 }], true);") "_$delegateEvents([\"click\"]);"},
      {"const handler is delegated, function declaration is not",
       "const h = () => {}; function g() {} const a = <button onClick={h}/>; const b = <i onClick={g}/>;", "",
       I(template) I(addEvent) I(delegateEvents)
           T("<button>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<i>`);"
                         "const h = () => {}; function g() {} var _el$ = _tmpl$(); _el$.$$click = h; const a "
                         "= _el$;"
                         "var _el$2 = _tmpl$2(); _$addEvent(_el$2, \"click\", g, true); const b = _el$2;"
                         "_$delegateEvents([\"click\"]);"},
      {"a handler is delegated when an import or a const pattern before it binds its name",
       "import { pick } from \"m\"; const a = <i onClick={pick}/>; const { h, k: [j] } = x;"
       "const b = <i onClick={h} onInput={j}/>; const c = <i onClick={late}/>; const late = () => {};",
       "",
       I(template) I(addEvent) I(delegateEvents)
           T("<i>") "import { pick } from \"m\"; var _el$ = _tmpl$(); _el$.$$click = pick; const a = _el$;"
                    "const { h, k: [j] } = x;"
                    "var _el$2 = _tmpl$(); _el$2.$$click = h; _el$2.$$input = j; const b = _el$2;"
                    "var _el$3 = _tmpl$(); _$addEvent(_el$3, \"click\", late, true); const c = _el$3;"
                    "const late = () => {};"
                    "_$delegateEvents([\"click\", \"input\"]);"},
      {"the delegated fallback registers its event in first-use order",
       "const a = <div onMouseDown={props.down}/>; const b = <p onClick={() => 1} onMouseDown={() => 2}/>;",
       "",
       I(template) I(addEvent) I(delegateEvents) T(
           "<div>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<p>`);"
                    "var _el$ = _tmpl$(); _$addEvent(_el$, \"mousedown\", props.down, true); const a = _el$;"
                    "var _el$2 = _tmpl$2(); _el$2.$$click = () => 1; _el$2.$$mousedown = () => 2; const b = "
                    "_el$2;"
                    "_$delegateEvents([\"mousedown\", \"click\"]);"},
      {"not delegated", "function save() {} const a = <div onScroll={save} onFocus={h} onBlur={() => f()}/>;",
       "",
       I(template) I(addEvent) T("<div>") "function save() {}" BODY(
           "_el$.addEventListener(\"scroll\", save); _$addEvent(_el$, \"focus\", h);"
           "_el$.addEventListener(\"blur\", () => f());")},
      {"listener with data", "const a = <div onScroll={[log, \"scroll\"]}/>;", "",
       I(template) T("<div>")
           BODY("_el$.addEventListener(\"scroll\", (e) => { return log(\"scroll\", e); });")},
      {"extra delegated events", "const a = <div onScroll={() => save()}/>;", "delegatedEvents=scroll",
       I(template) I(delegateEvents) T("<div>")
           BODY("_el$.$$scroll = () => save();") "_$delegateEvents([\"scroll\"]);"},
      {"delegation off", "const a = <div onClick={() => f()}/>;", "delegateEvents=false",
       I(template) T("<div>") BODY("_el$.addEventListener(\"click\", () => f());")},
      {"hydration events", "const a = <div onClick={() => f()}/>;", "hydratable=true",
       I(template) I(getNextElement) I(delegateEvents) I(runHydrationEvents)
           T("<div>") "var _el$ = _$getNextElement(_tmpl$); { _el$.$$click = () => f(); "
                      "_$runHydrationEvents(); } const a = _el$;"
                      "_$delegateEvents([\"click\"]);"},
      {"delegated names in first-use order",
       "const a = <div onClick={() => 1}/>; const b = <p onInput={() => 2} onClick={() => 3}/>;", "",
       I(template) I(delegateEvents) T("<div>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<p>`);"
                                                "var _el$ = _tmpl$(); _el$.$$click = () => 1; const a = _el$;"
                                                "var _el$2 = _tmpl$2(); _el$2.$$input = () => 2; "
                                                "_el$2.$$click = () => 3; const b = _el$2;"
                                                "_$delegateEvents([\"click\", \"input\"]);"},
      {"static handler text and constants",
       "const n = \"go()\"; const a = <div onClick=\"go()\" onInput={n}/>;", "",
       I(template) T("<div onClick=go() onInput=go()>") "const n = \"go()\"; const a = _tmpl$();"},
      {"member handler and odd names",
       "const a = <div onClick={props.onClick} onMouseEnter={h} once={x} on={y}/>;", "",
       I(template) I(addEvent) I(delegateEvents) T("<div>")
           BODY("_$addEvent(_el$, \"click\", props.onClick, true); _$addEvent(_el$, \"mouseenter\", h);"
                "_$addEvent(_el$, \"ce\", x); _$addEvent(_el$, \"\", y);") "_$delegateEvents([\"click\"]);"},
  };
  // The last row pins how event names are cut: the first two letters go and the rest is
  // lower-cased, so `onMouseEnter` gives `mouseenter`, `once` gives `ce` and `on` gives an empty
  // name. A handler that is constant text, as in the row before, is no listener at all: it stays
  // in the template and registers no event.
  checkTable(rows, std::size(rows));
}

// Attributes do not share an effect: `title={t()}` and `id={x}` each get their own, in source
// order. A ref's expression is read once into `_ref$` and then tested at run time: a function or
// an array is handed to the `ref` helper, and for anything else the element is assigned to the
// expression itself, as in `props.ref = _el$`.
TEST(DomAttributes, EffectsAndRefs) {
  // A call such as `getRef()` is no assignment target, so its form ends in `&&` and has no branch
  // that assigns. An inline function needs no test and therefore no temporary, which is why the
  // next ref in that row is still `_ref$` and not `_ref$2`. The numbers matter although each ref
  // has its own block: `var` ignores blocks, so two refs in one module would otherwise share a
  // variable. A string ref is ordinary template text, `ref=x`.
  const ModuleCase rows[] = {
      {"one effect per attribute, in order", "const a = <div title={t()} id={x}/>;", "",
       I(template) I(effect) I(setAttribute) T("<div>")
           BODY("_$effect(() => { return t(); }, (_v$) => { _$setAttribute(_el$, \"title\", _v$); });"
                "_$effect(() => { return x; }, (_v$) => { _$setAttribute(_el$, \"id\", _v$); });")},
      {"property without effects", "const a = <input value={v}/>;", "effectWrapper=false",
       I(template) T("<input>") BODY("_el$.value = v;")},
      {"variable refs count", "let el; const a = <div ref={el}/>; const b = <div ref={el}/>;", "",
       I(template) I(ref)
           T("<div>") "let el; var _el$ = _tmpl$(); { var _ref$ = el; typeof _ref$ === \"function\" || "
                      "Array.isArray(_ref$) ?"
                      " _$ref(() => { return _ref$; }, _el$) : el = _el$; } const a = _el$;"
                      "var _el$2 = _tmpl$(); { var _ref$2 = el; typeof _ref$2 === \"function\" || "
                      "Array.isArray(_ref$2) ?"
                      " _$ref(() => { return _ref$2; }, _el$2) : el = _el$2; } const b = _el$2;"},
      {"member ref", "const a = <div ref={props.ref}/>;", "",
       I(template) I(ref) T("<div>")
           BODY("{ var _ref$ = props.ref; typeof _ref$ === \"function\" || Array.isArray(_ref$) ?"
                " _$ref(() => { return _ref$; }, _el$) : props.ref = _el$; }")},
      {"called ref cannot be assigned", "const a = <div ref={getRef()}/>;", "",
       I(template) I(ref) T("<div>")
           BODY("{ var _ref$ = getRef(); (typeof _ref$ === \"function\" || Array.isArray(_ref$)) &&"
                " _$ref(() => { return _ref$; }, _el$); }")},
      {"function ref takes no name", "const a = <div ref={(el) => (node = el)}/>; const b = <p ref={r}/>;",
       "",
       I(template) I(ref) T(
           "<div>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<p>`);"
                    "var _el$ = _tmpl$(); _$ref(() => { return (el) => (node = el); }, _el$); const a = _el$;"
                    "var _el$2 = _tmpl$2(); { var _ref$ = r; typeof _ref$ === \"function\" || "
                    "Array.isArray(_ref$) ?"
                    " _$ref(() => { return _ref$; }, _el$2) : r = _el$2; } const b = _el$2;"},
      {"string ref is static", "const a = <div ref=\"x\"/>;", "",
       I(template) T("<div ref=x>") "const a = _tmpl$();"},
  };
  checkTable(rows, std::size(rows));
}

// One spread takes the element's other attributes out of the template and turns them into props.
// Attributes between spreads are grouped into objects, and source order is kept: `id`, then
// `{...getProps()}`, then `onClick` and `class` give three arguments to `mergeProps`. A spread
// call is wrapped in a function instead of being called on the spot. A single source is passed on
// without `mergeProps`. The last argument of `spread` tells whether the element has children,
// `true` for the `div` holding `x`, whose text stays in the template.
TEST(DomAttributes, Spreads) {
  // The value's form picks getter or plain property: `t.x`, `a?.b` and `ok() ? x : y` become
  // getters, while a bare name or `ok ? x : y` is read once, although the same condition in a
  // style entry gets an effect. The keys `class` and `style` are getters even for a bare name.
  // `prop:value` loses its prefix, and `disabled` alone becomes `true`. With `xlink:href` set
  // separately, `p` is the only source left, so no merge appears. An expected text starting with
  // an exclamation mark names an error instead of a module.
  const ModuleCase rows[] = {
      {"lone spread", "const a = <div {...props}/>; const b = <div {...props}>x</div>;", "",
       I(template) I(spread)
           T("<div>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>x`);"
                      "var _el$ = _tmpl$(); _$spread(_el$, props, false); const a = _el$;"
                      "var _el$2 = _tmpl$2(); _$spread(_el$2, props, true); const b = _el$2;"},
      {"two spreads merge", "const a = <div {...a} {...b}/>;", "",
       I(template) I(spread) I(mergeProps) T("<div>") BODY("_$spread(_el$, _$mergeProps(a, b), false);")},
      {"everything becomes a prop", "const a = <div id=\"a\" {...getProps()} onClick={h} class={c()}/>;", "",
       I(template) I(spread) I(mergeProps) T("<div>")
           BODY("_$spread(_el$, _$mergeProps({ id: \"a\" }, () => { return getProps(); },"
                " { onClick: h, get class() { return c(); } }), false);")},
      {"getters by kind and key",
       "const a = <div {...p} t={t.x} u={t} c={cls} r={r} s={s} disabled prop:value={v} aria-label=\"x &amp; "
       "y\"/>;",
       "",
       I(template) I(spread) I(mergeProps) T("<div>")
           BODY("_$spread(_el$, _$mergeProps(p, { get t() { return t.x; }, u: t, c: cls, r: r, s: s, "
                "disabled: true,"
                " value: v, \"aria-label\": \"x & y\" }), false);")},
      {"reactive reads inside values", "const a = <div {...p} o={a?.b} c={ok() ? x : y} n={ok ? x : y}/>;",
       "",
       I(template) I(spread) I(mergeProps) T("<div>")
           BODY("_$spread(_el$, _$mergeProps(p, { get o() { return a?.b; }, get c() { return ok() ? x : y; "
                "}, n: ok ? x : y }), false);")},
      {"class and style keys read lazily", "const a = <div {...p} class={cls} style={st}/>;", "",
       I(template) I(spread) I(mergeProps) T("<div>")
           BODY("_$spread(_el$, _$mergeProps(p, { get class() { return cls; }, get style() { return st; } "
                "}), false);")},
      // The props carry no namespaced form: the node gets it after the spread, as without one.
      {"namespaced attribute in a spread", "const a = <div {...p} xlink:href={h}/>;", "",
       I(template) I(spread) I(effect) I(setAttributeNS) T("<div>")
           BODY("_$spread(_el$, p, false); _$effect(() => { return h; }, (_v$) => { "
                "_$setAttributeNS(_el$, \"http://www.w3.org/1999/xlink\", \"xlink:href\", _v$); });")},
      {"unknown namespace in a spread", "const a = <div {...p} data:x={h}/>;", "",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
      {"element value in a spread", "const a = <div {...p} a=<b/>/>;", "",
       I(template) I(spread) I(mergeProps) T("<b>") "var _tmpl$2 = /* @__PURE__ */ _$template(`<div>`);"
                                                    "var _el$ = _tmpl$2(); _$spread(_el$, _$mergeProps(p, { "
                                                    "a: _tmpl$() }), false); const a = _el$;"},
  };
  // In the last row an element as a value becomes the plain property `a: _tmpl$()`, created once
  // while the props object is built, unlike the `prop:x` row of the earlier test, where an effect
  // creates it. The inner `b` again takes the first template and the `div` the second.
  checkTable(rows, std::size(rows));
}

}  // namespace
}  // namespace jsx::dom::testing
