// Universal output: whole modules in, whole modules out, each parsed again.

#include "../dom/dom_test_support.h"

namespace jsx::universal::testing {
namespace {

using dom::testing::checkTable;
using dom::testing::ModuleCase;
using dom::testing::normalizeModule;
using dom::testing::parseOptions;
using dom::testing::reparse;

/// A dynamic-mode row: `renderers` lists entries as `name:module:tag,tag` separated by blanks
/// (an empty module means none).
struct DynamicCase {
  // Row label, pushed as a trace by checkDynamic so that a failure inside that shared function
  // still tells which row it came from.
  const char* name;
  const char* input;
  // Both colons must be present even when the module between them is empty. For example,
  // `dom:r-dom:div` names the module r-dom, while `dom::div` names none.
  const char* renderers;
  // Expected module text, or an expected error when it starts with '!'. The rest after the '!'
  // must equal the whole error message. It must not be empty, because checkDynamic reads its first
  // character.
  const char* expected;
};

// Runs one row in dynamic mode: unpacks the renderer list, transforms the input once, then takes
// either the error path or the module path depending on the first character of `expected`. The
// ASSERT_ macros return from this function only, so a fatal failure ends the current row and the
// caller's loop still goes on to the next one.
void checkDynamic(const DynamicCase& c) {
  SCOPED_TRACE(c.name);
  // Panel is the one builtIn set for the dynamic rows, which is why they expect `<Panel>` to be
  // imported as `_$Panel` while `<Comp>` stays an ordinary identifier of the module.
  pipeline::TransformOptions options = parseOptions("generate=dynamic builtIns=Panel");
  std::vector<pipeline::RendererOption> renderers;
  std::istringstream in{std::string(c.renderers)};
  std::string entry;
  // Stream extraction splits on white space, so an entry cannot contain blanks, and any run of
  // blanks between two entries counts as one separator.
  while (in >> entry) {
    size_t first = entry.find(':');
    // The search starts one past the first colon to find the one that ends the module part. For
    // `dom:r-dom:div`, `first` is 3 and `second` is 9. If the second colon were left out, `second`
    // would be npos, `second + 1` would wrap to 0 and the whole entry would be taken for the tag
    // list.
    size_t second = entry.find(':', first + 1);
    pipeline::RendererOption r;
    r.name = entry.substr(0, first);
    std::string module = entry.substr(first + 1, second - first - 1);
    // The module name is assigned only when one was written, so an empty middle part leaves the
    // option at its default. The rows with `dom::div` then expect the DOM helpers from "r", the
    // same module the universal helpers come from.
    if (!module.empty()) r.moduleName = module;
    std::string tags = entry.substr(second + 1);
    // An empty tag list skips the loop and leaves `elements` as it was constructed.
    for (size_t start = 0; start < tags.size();) {
      // The last tag has no comma after it, so npos is cut down to the string's size. For
      // "div,span" the first round finds the comma at 3 and takes "div"; the second starts at 4,
      // stops at 8 and takes "span"; `start` then becomes 9 and ends the loop.
      size_t comma = std::min(tags.find(',', start), tags.size());
      r.elements.push_back(tags.substr(start, comma - start));
      start = comma + 1;
    }
    renderers.push_back(r);
  }
  options.renderers = renderers;
  auto r = pipeline::transform(c.input, options);
  std::string_view expected = c.expected;
  // A leading '!' turns the row into a failure case, which needs no separate flag in the table.
  if (expected[0] == '!') {
    // The streamed text is evaluated only when the assertion fails, that is when the result does
    // hold a module, so reading `r->code` is valid there.
    ASSERT_FALSE(r) << r->code;
    EXPECT_EQ(errorMessage(r.error()), expected.substr(1));
    // There is no module to compare or parse again after an expected error.
    return;
  }
  // Must stay fatal: the checks below dereference the result, which holds a module only on
  // success.
  ASSERT_TRUE(r) << errorMessage(r.error());
  // Both sides go through the same normalization, so the comparison is not made on the raw printed
  // text. The message shows the raw text instead, as the printer wrote it.
  EXPECT_EQ(normalizeModule(r->code), normalizeModule(expected)) << "printed:\n" << r->code;
  // The printed code itself is parsed again, not its normalized form. An empty string is the
  // result for success, so anything else appears in the failure as a difference.
  EXPECT_EQ(reparse(r->code), "") << r->code;
}

// A macro rather than a constant so that a row can extend it by joining adjacent string literals:
// `U " builtIns=B,A,Panel"` gives "generate=universal builtIns=B,A,Panel". The added literal has
// to start with a blank to keep the options apart.
#define U "generate=universal"
// The import macros are string literals too, joined in front of the expected code. Their order in
// a row is the order the imports are written in; createElement stands last among the universal
// helpers wherever it appears with others.
#define CE "import { createElement as _$createElement } from \"r\";"
#define CT "import { createTextNode as _$createTextNode } from \"r\";"
#define CC "import { createComponent as _$createComponent } from \"r\";"
// Expected only where a spread has to be combined with something else, or where a component's
// spread is a call that must be wrapped in a function. A lone `{...p}` is handed over directly.
#define MP "import { mergeProps as _$mergeProps } from \"r\";"
#define SP "import { spread as _$spread } from \"r\";"
// `insert` takes values whose kind is not known beforehand: expressions, functions, arrays and
// component results. Nodes the module creates itself go through `insertNode` instead.
#define IN "import { insert as _$insert } from \"r\";"
// `insertNode` is expected for created elements and for the text nodes made by createTextNode,
// where the child is known to be a node.
#define IV "import { insertNode as _$insertNode } from \"r\";"
#define PR "import { setProp as _$setProp } from \"r\";"
// Works only with a string literal as argument, since it is joined with its neighbours:
// VIEW("_el$2") gives `var _el$2 = _$createElement("view");`. Elements with another tag are
// written out in the rows.
#define VIEW(v) "var " v " = _$createElement(\"view\");"

// Pins down where the statements that build an element go. They stand in front of a `return` or of
// a plain declaration with a single declarator, and become the block body of a class field's
// arrow. Elsewhere, as with two declarators, parentheses, an argument or an export, they are
// wrapped in an immediately invoked arrow so that they run where the expression stands. Element
// numbers run on through the module, so the second export gets `_el$2`.
TEST(UniversalModules, StatementPlacement) {
  const ModuleCase rows[] = {
      {"a declaration takes the statements in front", "const a = <view/>;", U,
       CE VIEW("_el$") "const a = _el$;"},
      {"two declarators", "let a = <view/>, b = 1;", U,
       CE "let a = (() => { " VIEW("_el$") " return _el$; })(), b = 1;"},
      {"a parenthesized initializer is compiled where it stands", "const a = (<view/>);", U,
       CE "const a = ((() => { " VIEW("_el$") " return _el$; })());"},
      {"an empty fragment is null, a component needs no statements", "const f = <></>; const g = <Comp/>;", U,
       CC "const f = null; const g = _$createComponent(Comp, {});"},
      {"a returned element takes the statements in front of the return", "function f() { return <view/>; }",
       U, CE "function f() { " VIEW("_el$") " return _el$; }"},
      {"an argument gets an immediately invoked arrow", "foo(<view/>);", U,
       CE "foo((() => { " VIEW("_el$") " return _el$; })());"},
      {"exports", "export const a = <view/>; export default <view/>;", U,
       CE "export const a = (() => { " VIEW("_el$") " return _el$; })();"
                                                    "export default (() => { " VIEW(
                                                        "_el$2") " return _el$2; })();"},
      {"class fields", "class A { render = () => <view/>; view = <view/>; frag = <></>; }", U,
       CE "class A { render = () => { " VIEW("_el$") " return _el$; }; view = (() => { " VIEW(
           "_el$2") " return _el$2; })(); frag = null; }"},
      {"this in a native child stays", "function f() { return <view>{this.x}</view>; }", U,
       IN CE "function f() { " VIEW("_el$") " _$insert(_el$, () => { return this.x; }); return _el$; }"},
      {"a module without JSX is printed as it is", "const a = 1;", U, "const a = 1;"},
  };
  // The array decays to a pointer in the call, so its length is passed along; taking it from the
  // array means a new row is picked up without changing a count.
  checkTable(rows, std::size(rows));
}

// Native props are set once with the value itself, even for a call such as `title()`, which is not
// wrapped in a function. Constant expressions are folded first, so `"a" + 1` arrives as "a1". With
// a spread, all props go through one `spread` call, whose last argument is true exactly in the
// rows where the element has children.
TEST(UniversalModules, Props) {
  const ModuleCase rows[] = {
      {"strings and bare names", "const a = <view class=\"a\" hidden/>;", U,
       PR CE VIEW(
           "_el$") "_$setProp(_el$, \"class\", \"a\"); _$setProp(_el$, \"hidden\", true); const a = _el$;"},
      // A renderer's props are values: numbers, booleans and null are not turned into text.
      {"values are passed as written, once",
       "const a = <view n={1} b={true} f={false} z={null} t={\"x\"} s={\"a\" + 1} u={title()}/>;", U,
       PR CE VIEW(
           "_el$") "_$setProp(_el$, \"n\", 1); _$setProp(_el$, \"b\", true); _$setProp(_el$, \"f\", false);"
                   "_$setProp(_el$, \"z\", null); _$setProp(_el$, \"t\", \"x\"); _$setProp(_el$, \"s\", "
                   "\"a1\");"
                   "_$setProp(_el$, \"u\", title()); const a = _el$;"},
      {"references are decoded in props and text", "const a = <view a=\"x &amp; y\">x &amp; y</view>;", U,
       CT IV PR CE VIEW(
           "_el$") "_$setProp(_el$, \"a\", \"x & y\"); _$insertNode(_el$, _$createTextNode(\"x & y\"));"
                   "const a = _el$;"},
      {"namespaced names keep their prefix", "const a = <view xlink:href=\"#i\" prop:value={v}/>;", U,
       PR CE VIEW("_el$") "_$setProp(_el$, \"xlink:href\", \"#i\"); _$setProp(_el$, \"prop:value\", v); "
                          "const a = _el$;"},
      {"a spread merges with the other props", "const a = <view {...p} a=\"1\">x</view>;", U,
       CT MP SP IV CE VIEW("_el$") "_$spread(_el$, _$mergeProps(p, { a: \"1\" }), true);"
                                   "_$insertNode(_el$, _$createTextNode(\"x\")); const a = _el$;"},
      {"a lone spread", "const a = <view {...p}/>;", U,
       SP CE VIEW("_el$") "_$spread(_el$, p, false); const a = _el$;"},
      {"a called spread is not wrapped; white space counts as a child",
       "const a = <view {...p} {...getQ()} b={c}> </view>;", U,
       CT MP SP IV CE VIEW("_el$") "_$spread(_el$, _$mergeProps(p, getQ(), { b: c }), true);"
                                   "_$insertNode(_el$, _$createTextNode(\" \")); const a = _el$;"},
      {"jsx in a prop expression is compiled", "const a = <view render={() => <text/>}/>;", U,
       PR CE VIEW("_el$") "_$setProp(_el$, \"render\", () => (() => { var _el$2 = _$createElement(\"text\");"
                          " return _el$2; })()); const a = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// Children, unlike props, are wrapped when they read something that may change: `a.b` and `n() *
// 2` become functions, and `count()` shrinks to `count` itself. Plain names and `a + 1` are passed
// directly. Static values turn into text nodes, so `{1 + 2}` yields "3", while null, booleans and
// empty containers yield nothing. A child element is filled before it is inserted into its parent.
TEST(UniversalModules, Children) {
  const ModuleCase rows[] = {
      {"text then a value", "const a = <view>hi {name}</view>;", U,
       CT IN IV CE VIEW(
           "_el$") "_$insertNode(_el$, _$createTextNode(\"hi \")); _$insert(_el$, name); const a = _el$;"},
      {"static values are text; empty containers nothing",
       "const a = <view>{1}{\"s\"}{1 + 2}{}{/* note */}{null}{true}{false}</view>;", U,
       CT IV CE VIEW(
           "_el$") "_$insertNode(_el$, _$createTextNode(\"1\")); _$insertNode(_el$, _$createTextNode(\"s\"));"
                   "_$insertNode(_el$, _$createTextNode(\"3\")); const a = _el$;"},
      // The renderer's insert follows functions: what reads reactive state is passed as one.
      {"reactive reads are passed as accessors and thunks",
       "const a = <view>{count()}{a.b}{a + 1}{n() * 2}{x}</view>;", U,
       IN CE VIEW(
           "_el$") "_$insert(_el$, count); _$insert(_el$, () => { return a.b; }); _$insert(_el$, a + 1);"
                   "_$insert(_el$, () => { return n() * 2; }); _$insert(_el$, x); const a = _el$;"},
      {"spread children", "const a = <view>{...items}{...props.items}</view>;", U,
       IN CE VIEW(
           "_el$") "_$insert(_el$, items); _$insert(_el$, () => { return props.items; }); const a = _el$;"},
      {"child elements, parent numbered first", "const a = <view><text>a</text><text>b</text></view>;", U,
       CT IV CE VIEW(
           "_el$") "var _el$2 = _$createElement(\"text\"); _$insertNode(_el$2, _$createTextNode(\"a\"));"
                   "_$insertNode(_el$, _el$2); var _el$3 = _$createElement(\"text\");"
                   "_$insertNode(_el$3, _$createTextNode(\"b\")); _$insertNode(_el$, _el$3); const a = "
                   "_el$;"},
      {"a nested element in an expression", "const a = <view>{cond && <text/>}</view>;", U,
       IN CE VIEW(
           "_el$") "_$insert(_el$, () => { return cond && (() => { var _el$2 = _$createElement(\"text\");"
                   " return _el$2; })(); }); const a = _el$;"},
      // A component may render text, an array or an accessor: it is inserted as a value.
      {"component and fragment children", "const a = <view><Comp/><>a{b()}</></view>;", U,
       CC IN CE VIEW("_el$") "_$insert(_el$, _$createComponent(Comp, {})); _$insert(_el$, [\"a\", b]); const "
                             "a = _el$;"},
      {"text over several lines", "const a = <view>\n  line one\n  line two\n  <text/>\n</view>;", U,
       CT IV CE VIEW(
           "_el$") "_$insertNode(_el$, _$createTextNode(\"line one line two\"));"
                   "var _el$2 = _$createElement(\"text\"); _$insertNode(_el$, _el$2); const a = _el$;"},
  };
  checkTable(rows, std::size(rows));
}

// Component props become getters when their expression contains a call, a member read or a
// conditional, so the read happens when the component asks for it; plain names, constants and
// `ref` stay ordinary properties. Children follow the same idea: text alone is a plain string,
// while an element or a list with a call in it sits behind one `children` getter. With spreads,
// the props before and after keep their places as separate objects, as in `{ a: x }, p, { b: y }`.
TEST(UniversalModules, Components) {
  // In the builtIns row the option lists B, A, Panel but the input uses Panel, B, A, so the
  // expected imports can only come from the order of use. In the alias row `w: this` stays as
  // written because it is evaluated in the method itself and not inside a getter.
  const ModuleCase rows[] = {
      {"props, getters and the static marker",
       "const a = <Comp a=\"x &amp; y\" b c={1} d={user.name} e={fn()} f={/*@static*/ fn()} g={x} h={ok ? y "
       ": z}"
       " i-j={k[l]} ref={r.s}/>;",
       U,
       CC "const a = _$createComponent(Comp, { a: \"x & y\", b: true, c: 1, get d() { return user.name; },"
          " get e() { return fn(); }, f: fn(), g: x, get h() { return ok ? y : z; },"
          " get \"i-j\"() { return k[l]; }, ref: r.s });"},
      {"text children", "const a = <Comp a=\"x\" b={y}>t</Comp>;", U,
       CC "const a = _$createComponent(Comp, { a: \"x\", b: y, children: \"t\" });"},
      {"an element child is read through a getter", "const a = <Comp><b/></Comp>;", U,
       CC CE "const a = _$createComponent(Comp, { get children() { return (() => {"
             " var _el$ = _$createElement(\"b\"); return _el$; })(); } });"},
      {"several children make an array", "const a = <Comp>a {b()}</Comp>;", U,
       CC "const a = _$createComponent(Comp, { get children() { return [\"a \", b()]; } });"},
      {"spreads",
       "const a = <Comp {...getProps()}/>; const b = <Comp {...p}/>; const c = <Comp a={x} {...p} b={y}/>;",
       U,
       CC MP "const a = _$createComponent(Comp, _$mergeProps(() => { return getProps(); }));"
             "const b = _$createComponent(Comp, p);"
             "const c = _$createComponent(Comp, _$mergeProps({ a: x }, p, { b: y }));"},
      {"member callees", "const a = <ui.Button/>; const b = <ui.my-button/>;", U,
       CC "const a = _$createComponent(ui.Button, {}); const b = _$createComponent(ui[\"my-button\"], {});"},
      {"builtIns are imported after the fixed helpers, in first-use order",
       "const a = <Panel/>; const b = <Panel.Item/>; const c = <B/>; const d = <A/>;",
       U " builtIns=B,A,Panel",
       CC "import { Panel as _$Panel } from \"r\"; import { B as _$B } from \"r\"; import { A as _$A } from "
          "\"r\";"
          "const a = _$createComponent(_$Panel, {}); const b = _$createComponent(_$Panel.Item, {});"
          "const c = _$createComponent(_$B, {}); const d = _$createComponent(_$A, {});"},
      {"another static marker", "const a = <Comp v={x.y} w={/*@static*/ x.y} z={/*@fixed*/ x.y}/>;",
       U " staticMarker=@fixed",
       CC "const a = _$createComponent(Comp, { get v() { return x.y; }, get w() { return x.y; }, z: x.y });"},
      {"an empty static marker makes every prop plain", "const a = <Comp v={x.y}/>;",
       U " staticMarker=", CC "const a = _$createComponent(Comp, { v: x.y });"},
      // A getter runs with the props object as `this`.
      {"this in getters goes through the alias",
       "class A { m() { return <Comp v={this.x} w={this}>{this.y}<view a={this.z}/></Comp>; } }", U,
       CC PR CE
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { get v() { return _self$.x; },"
       " w: this, get children() { return [_self$.y, (() => { " VIEW(
           "_el$") " _$setProp(_el$, \"a\", _self$.z); return _el$; })()]; } }); } }"},
      {"an arrow keeps this", "const f = () => <Comp v={this.x}/>;", U,
       CC "const f = () => { const _self$ = this; return _$createComponent(Comp, { get v() { return "
          "_self$.x; } }); };"},
  };
  checkTable(rows, std::size(rows));
}

// A fragment with no children is null, with one child it is that child, and with several it is an
// array; a nested fragment adds its children to the outer array. A call is kept as its accessor,
// `count` for `count()`, because no getter surrounds the array to run it again. Inside a
// component's `children` getter the same kind of call stays a call.
TEST(UniversalModules, Fragments) {
  const ModuleCase rows[] = {
      {"empty", "const a = <></>;", U, "const a = null;"},
      {"one value", "const a = <>x &amp; y</>;", U, "const a = \"x & y\";"},
      {"text, an element and a reactive read", "const a = <>a<view/>{count()}{x}</>;", U,
       CE "const a = [\"a\", (() => { " VIEW("_el$") " return _el$; })(), count, x];"},
      {"nested fragments and spreads", "const a = <><>b</>{...items}</>;", U, "const a = [\"b\", items];"},
  };
  checkTable(rows, std::size(rows));
}

// JSX forms that mean a plainer form compile to the very module their plain counterpart does.
TEST(UniversalModules, FormsMeanTheirPlainCounterparts) {
  // Each pair holds a label, the short form and its plain counterpart. In the first one the
  // declarations around the tested element matter too: numbering runs through the whole module, so
  // `c` would get a different name if the two forms took a different number of elements.
  const dom::testing::FormPair pairs[] = {
      {"element value of a native attribute",
       "const a = <view/>; const b = <view a=<b/>/>; const c = <view/>;",
       "const a = <view/>; const b = <view a={<b/>}/>; const c = <view/>;"},
      {"fragment value in a spread element", "const b = <view {...p} a=<>x{y}</>/>;",
       "const b = <view {...p} a={<>x{y}</>}/>;"},
      {"element value of a prop", "const a = <Comp a=<b>{t()}</b> c=<></>/>;",
       "const a = <Comp a={<b>{t()}</b>} c={<></>}/>;"},
  };
  dom::testing::checkSameModules(pairs, std::size(pairs), U);
}

// When `this` is the component itself, the alias is used even outside a getter: `<this.Item/>`
// becomes `_self$.Item`. The alias is declared ahead of the element statements that use it, and an
// arrow with an expression body gains a block to hold it. On a component, `on:click` is no
// listener but a prop with a quoted key, and it becomes a getter only if its value needs one, as
// `h.x` does.
TEST(UniversalModules, Forms) {
  const ModuleCase rows[] = {
      {"a this callee is the alias", "class A { m() { return <this.Item a={this.x}/>; } }", U,
       CC "class A { m() { const _self$ = this; return _$createComponent(_self$.Item, { get a() { return "
          "_self$.x; } }); } }"},
      {"a this component among native children",
       "class A { m() { const v = <view><this/></view>; return v; } }", U,
       CC IN CE
       "class A { m() { const _self$ = this; " VIEW("_el$") " _$insert(_el$, _$createComponent(_self$, {}));"
                                                            " const v = _el$; return v; } }"},
      {"a this callee in an arrow", "const f = () => <this.Item/>;", U,
       CC "const f = () => { const _self$ = this; return _$createComponent(_self$.Item, {}); };"},
      {"a native element value is set once", "const b = <view a=<b/>/>;", U,
       PR CE VIEW("_el$") "_$setProp(_el$, \"a\", (() => { var _el$2 = _$createElement(\"b\"); return _el$2; "
                          "})()); const b = _el$;"},
      {"component namespace attributes are props under the whole name",
       "const a = <Comp x:y=\"1\" on:click={f} use:t xlink:href={h.x}/>;", U,
       CC "const a = _$createComponent(Comp, { \"x:y\": \"1\", \"on:click\": f, \"use:t\": true, get "
          "\"xlink:href\"() { return h.x; } });"},
      {"deep inside an expression", "foo(() => [1, <view>{f(<Comp x:y=\"1\"/>)}</view>]);", U,
       CC IN CE "foo(() => [1, (() => { " VIEW(
           "_el$") " _$insert(_el$, () => { return "
                   "f(_$createComponent(Comp, { \"x:y\": \"1\" })); }); return _el$; })()]);"},
  };
  checkTable(rows, std::size(rows));
}

// Universal helpers under the local names they get once a DOM side takes part in the module. Only
// the local name changes, which keeps it apart from a DOM helper of the same imported name. The
// suffix is expected even when the DOM side does not import that helper, so VIEW, which has no
// suffix, does not fit those rows.
#define CE2 "import { createElement as _$createElement2 } from \"r\";"
#define IV2 "import { insertNode as _$insertNode2 } from \"r\";"
#define CC2 "import { createComponent as _$createComponent2 } from \"r\";"

// Covers which elements go to the DOM side and how the imports of both sides are laid out. A
// claimed tree with nothing dynamic is just a call of its template, `_tmpl$()`; one with listeners
// or inserted values needs an immediately invoked arrow.
TEST(DynamicModules, RendererSelectionAndImports) {
  // In the first row neither `DOM` nor `canvas` matches the name `dom`, so `div` stays a universal
  // element and the helpers carry no suffix. The third row has two `dom` entries and expects only
  // the first to count: `div` comes from a template of "r-dom", while `span` is still created by
  // the universal side. In the counter row the inner `_el$` shadows the outer one, but only inside
  // the arrow, so the outer `_$insertNode2` still receives the view.
  const DynamicCase rows[] = {
      {"no dom renderer: universal output", "const a = <view><div/></view>;", "DOM::div canvas::div",
       IV "import { createElement as _$createElement } from \"r\";" VIEW(
           "_el$") "var _el$2 = _$createElement(\"div\"); _$insertNode(_el$, _el$2); const a = _el$;"},
      {"a claimed tree is one template", "const a = <div><span/></div>;", "dom::div",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<div><span>`);"
       "const a = _tmpl$();"},
      {"a claimed child of a universal element", "const a = <view><div/><span/></view>;",
       "dom:r-dom:div dom:x:span",
       IV2 CE2 "import { template as _$template } from \"r-dom\";"
               "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
               "var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, _tmpl$());"
               "var _el$2 = _$createElement2(\"span\"); _$insertNode2(_el$, _el$2); const a = _el$;"},
      // Universal imports (createTextNode first), the DOM side's imports and templates, the
      // code, the delegated events last; both sides number their elements from _el$.
      {"import order and counters",
       "const a = <view>t<div onClick={() => go()}>{x}</div></view>; export const b = 1;", "dom::div",
       "import { createTextNode as _$createTextNode2 } from \"r\";" IV2 CE2
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { delegateEvents as _$delegateEvents } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, _$createTextNode2(\"t\"));"
       "_$insertNode2(_el$, (() => { var _el$ = _tmpl$(); _el$.$$click = () => go(); _$insert(_el$, x); "
       "return _el$; })());"
       "const a = _el$; export const b = 1; _$delegateEvents([\"click\"]);"},
      {"a builtIn both sides use is imported once", "const a = <Panel><div><Panel/></div></Panel>;",
       "dom::div",
       CC2
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { createComponent as _$createComponent } from \"r\"; import { Panel as _$Panel } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const a = _$createComponent2(_$Panel, { get children() { return (() => { var _el$ = _tmpl$();"
       " _$insert(_el$, _$createComponent(_$Panel, {})); return _el$; })(); } });"},
  };
  // Each row's trace ends when checkDynamic returns, so a failure names only its own row.
  for (const DynamicCase& row : rows) checkDynamic(row);
}

// Checks what the two sides must agree on within one module: the alias for `this`, the known
// constants and the errors. The alias is declared after the templates and before the statement
// that needs it, and code from both sides refers to the same `_self$`. A non-arrow function starts
// a new `this`, so its alias is declared inside it.
TEST(DynamicModules, SharedWalk) {
  // In the constant row `N` is folded into the template as `<div>2`, so no insert is expected for
  // it. The two failure rows expect the DOM side's message as the error of the whole transform,
  // also when the faulty element is reached through a component inside a call.
  const DynamicCase rows[] = {
      // One alias for the statement, whichever side needs it.
      {"this through both sides",
       "const a = <view><div>{() => <Comp v={this.x}/>}</div><Comp w={this.y}/></view>;", "dom::div",
       CC2
       "import { insert as _$insert2 } from \"r\";" IV2 CE2
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { createComponent as _$createComponent } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); const _self$ = this;"
       "var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, (() => { var _el$ = _tmpl$();"
       " _$insert(_el$, () => _$createComponent(Comp, { get v() { return _self$.x; } })); return _el$; })());"
       "_$insert2(_el$, _$createComponent2(Comp, { get w() { return _self$.y; } })); const a = _el$;"},
      {"a function inside the DOM side has its own this",
       "function f() { return <div>{function () { return <Comp v={this.x}/>; }}</div>; }", "dom::div",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";"
       "import { createComponent as _$createComponent } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`); function f() { return (() => { var _el$ = _tmpl$();"
       " _$insert(_el$, function () { const _self$ = this; return _$createComponent(Comp, { get v() {"
       " return _self$.x; } }); }); return _el$; })(); }"},
      {"constants of the module reach the DOM side", "const N = 2; const a = <view><div>{N}</div></view>;",
       "dom::div",
       IV2 CE2
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<div>2`);"
       "const N = 2; var _el$ = _$createElement2(\"view\"); _$insertNode2(_el$, _tmpl$()); const a = _el$;"},
      {"a DOM-side failure", "const a = <view><div><p data:x=\"1\"/></div></view>;", "dom::div",
       "!GenericFailure, Namespaced attributes are not implemented in the AST-native milestone yet"},
      {"a DOM-side failure in a nested expression",
       "const a = <div>{f(<Comp>{<i on:x=\"1\"/>}</Comp>)}</div>;", "dom::div",
       "!GenericFailure, An on: or oncapture: listener must be an expression in braces"},
  };
  for (const DynamicCase& row : rows) checkDynamic(row);
}

}  // namespace
}  // namespace jsx::universal::testing
