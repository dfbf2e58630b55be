// DOM output: components, fragments and component callees.

#include "dom_test_support.h"

namespace jsx::dom::testing {
namespace {

// Expected import of createComponent, joined to its neighbours by string literal concatenation.
// Rows put it before or after the other helper imports, matching where each expected module has
// that line, so it cannot simply be moved to the front. Keep a space between a closing quote and
// the macro name, because without it the compiler reads the name as a user-defined literal suffix
// instead of expanding it.
#define CC "import { createComponent as _$createComponent } from \"r\";"

TEST(DomComponents, Props) {
  // Each row gives a name, the JSX input, an option string and the expected module. Spreads keep
  // source order as mergeProps arguments: a={x} {...rest} b={y} yields { a: x }, rest, { b: y }. A
  // lone identifier spread is passed as it is, but a called one goes through mergeProps as a
  // thunk, so the call is not made while the arguments are built. A conditional with a call in its
  // test memoises only the truthiness, !!ok(), and leaves the branches outside the memo.
  const ModuleCase rows[] = {
      {"no props", "const a = <Comp/>;", "", CC "const a = _$createComponent(Comp, {});"},
      {"values, getters and the static marker",
       "const a = <Comp a=\"x &amp; y\" b c={1} d={user.name} e={fn()} f={/*@static*/ fn()} g={x} h={ok ? y "
       ": z} i-j={k.l}/>;",
       "",
       CC "const a = _$createComponent(Comp, { a: \"x & y\", b: true, c: 1, get d() { return user.name; },"
          " get e() { return fn(); }, f: fn(), g: x, get h() { return ok ? y : z; },"
          " get \"i-j\"() { return k.l; } });"},
      {"operators over reactive reads become getters", "const a = <Comp v={n() + 1} w={n + 1}/>;", "",
       CC "const a = _$createComponent(Comp, { get v() { return n() + 1; }, w: n + 1 });"},
      {"spreads merge", "const a = <Comp a={x} {...rest} b={y}/>;", "",
       CC "import { mergeProps as _$mergeProps } from \"r\";"
          "const a = _$createComponent(Comp, _$mergeProps({ a: x }, rest, { b: y }));"},
      {"a lone spread is the props", "const a = <Comp {...rest}/>;", "",
       CC "const a = _$createComponent(Comp, rest);"},
      {"a called spread is thunked", "const a = <Comp {...getProps()}/>;", "",
       CC "import { mergeProps as _$mergeProps } from \"r\";"
          "const a = _$createComponent(Comp, _$mergeProps(() => { return getProps(); }));"},
      // clang-format off
      {"conditional props are memoised", "const a = <Comp v={ok() ? a() : b}/>;", "",
       "import { memo as _$memo } from \"r\";" CC
       "const a = _$createComponent(Comp, { get v() { return _$memo(() => { return !!ok(); })() ? a() : b; } });"},
      // clang-format on
      {"nested jsx in props", "const a = <Comp render={() => <div>{x}</div>}/>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";" CC
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const a = _$createComponent(Comp, { render: () => (() => { var _el$ = _tmpl$(); _$insert(_el$, x); "
       "return _el$; })() });"},
      // A component has no node: a namespaced attribute is the prop of that whole name.
      {"namespaced props", "const a = <Comp x:y=\"1\" on:go={f} use:tip={t()}/>;", "",
       CC "const a = _$createComponent(Comp, { \"x:y\": \"1\", \"on:go\": f, get \"use:tip\"() { return t(); "
          "} });"},
      {"element prop", "const a = <Comp a=<b/>/>;", "",
       "import { template as _$template } from \"r\";" CC "var _tmpl$ = /* @__PURE__ */ _$template(`<b>`);"
       "const a = _$createComponent(Comp, { get a() { return _tmpl$(); } });"},
  };
  // The row count is taken from the array itself, so a case can be added or removed without
  // touching this call.
  checkTable(rows, std::size(rows));
}

// Covers what ends up in the children prop. One child is passed as itself and several become an
// array. Text alone is a plain property, while calls and elements sit behind a getter, so an
// element is cloned from its template only when the component reads children.
TEST(DomComponents, Children) {
  // A lone {count()} needs no memo because the getter already defers the call, but inside an array
  // each dynamic entry gets its own: a {b()} gives ["a ", _$memo(b)], with the callee passed
  // directly since the call has no arguments. An element that needs setup statements puts them
  // straight into the getter body, unlike the render prop above, which needs an immediately
  // invoked arrow. Nested fragments are flattened and empty ones add nothing, so
  // a<>{b()}<i/></><></> gives three entries.
  const ModuleCase rows[] = {
      {"text", "const a = <Comp>hi</Comp>;", "",
       CC "const a = _$createComponent(Comp, { children: \"hi\" });"},
      {"call", "const a = <Comp>{count()}</Comp>;", "",
       CC "const a = _$createComponent(Comp, { get children() { return count(); } });"},
      {"several with memo", "const a = <Comp>a {b()}</Comp>;", "",
       "import { memo as _$memo } from \"r\";" CC
       "const a = _$createComponent(Comp, { get children() { return [\"a \", _$memo(b)]; } });"},
      {"element child", "const a = <Comp><div/></Comp>;", "",
       "import { template as _$template } from \"r\";" CC "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const a = _$createComponent(Comp, { get children() { return _tmpl$(); } });"},
      {"element child with statements", "const a = <Comp><div>{x}</div></Comp>;", "",
       "import { template as _$template } from \"r\"; import { insert as _$insert } from \"r\";" CC
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "const a = _$createComponent(Comp, { get children() { var _el$ = _tmpl$(); _$insert(_el$, x); return "
       "_el$; } });"},
      {"whitespace-only line text", "const a = <Comp> </Comp>;", "",
       CC "const a = _$createComponent(Comp, { children: \" \" });"},
      {"fragment children in place", "const a = <Comp>a<>{b()}<i/></><></></Comp>;", "",
       "import { template as _$template } from \"r\"; import { memo as _$memo } from \"r\";" CC
       "var _tmpl$ = /* @__PURE__ */ _$template(`<i>`);"
       "const a = _$createComponent(Comp, { get children() { return [\"a\", _$memo(b), _tmpl$()]; } });"},
  };
  checkTable(rows, std::size(rows));
}

// Covers how the ref expression decides what the component receives. An assignable target such as
// a let variable or a member becomes a ref(r$) method that looks at the current value when called:
// functions and arrays go to applyRef, anything else is overwritten with r$. A const binding or an
// inline function is passed directly, since there is nothing to assign to. A string literal can be
// neither called nor assigned, so the prop disappears.
TEST(DomComponents, Refs) {
  // An optional chain is not a legal assignment target in JavaScript, so obj?.el is written as
  // !!obj && (obj.el = r$), which skips the write when obj is missing. A call result is stored in
  // a variable before createComponent, so getRef() runs once however often the ref method is
  // called, and its test has no assignment branch. In a declaration that variable goes just before
  // the statement; as an argument of foo it needs an immediately invoked arrow, and it takes the
  // next free name, _ref$2.
  const ModuleCase rows[] = {
      {"let variable", "let el; const a = <Comp ref={el}/>;", "",
       CC "import { applyRef as _$applyRef } from \"r\";"
          "let el; const a = _$createComponent(Comp, { ref(r$) { var _ref$ = el;"
          " typeof _ref$ === \"function\" || Array.isArray(_ref$) ? _$applyRef(_ref$, r$) : el = r$; } });"},
      {"const binding", "const el = x; const a = <Comp ref={el}/>;", "",
       CC "const el = x; const a = _$createComponent(Comp, { ref: el });"},
      {"function value", "const a = <Comp ref={(e) => (node = e)}/>;", "",
       CC "const a = _$createComponent(Comp, { ref: (e) => (node = e) });"},
      {"optional member", "const a = <Comp ref={obj?.el}/>;", "",
       CC "import { applyRef as _$applyRef } from \"r\";"
          "const a = _$createComponent(Comp, { ref(r$) { var _ref$ = obj?.el;"
          " typeof _ref$ === \"function\" || Array.isArray(_ref$) ? _$applyRef(_ref$, r$) : !!obj && (obj.el "
          "= r$); } });"},
      {"call is hoisted", "const a = <Comp ref={getRef()}/>; foo(<Comp ref={getRef()}/>);", "",
       CC
       "import { applyRef as _$applyRef } from \"r\";"
       "var _ref$ = getRef(); const a = _$createComponent(Comp, { ref(r$) {"
       " (typeof _ref$ === \"function\" || Array.isArray(_ref$)) && _$applyRef(_ref$, r$); } });"
       "foo((() => { var _ref$2 = getRef(); return _$createComponent(Comp, { ref(r$) {"
       " (typeof _ref$2 === \"function\" || Array.isArray(_ref$2)) && _$applyRef(_ref$2, r$); } }); })());"},
      {"unassignable value is dropped", "const a = <Comp ref={\"x\"}/>;", "",
       CC "const a = _$createComponent(Comp, {});"},
  };
  checkTable(rows, std::size(rows));
}

// Fragments compile without createComponent: several children become an array, a single child
// stands for itself and no children give []. A nested fragment's children join the outer list, and
// an empty {} counts as no child.
TEST(DomComponents, Fragments) {
  // A call without arguments is memoised through its callee, so {x()} becomes _$memo(x), while b.c
  // has no callee to pass and is wrapped in an arrow. With memoWrapper=false the same {x()} leaves
  // just x, still a function and not its result. Bare identifiers stay as they are. A spread child
  // is not expanded in the output: {...xs} alone is xs, and after text p.items is one memoised
  // entry of the array.
  const ModuleCase rows[] = {
      {"text and element", "const a = <>a<b/></>;", "",
       "import { template as _$template } from \"r\"; var _tmpl$ = /* @__PURE__ */ _$template(`<b>`);"
       "const a = [\"a\", _tmpl$()];"},
      {"memoised call", "const a = <>{x()}</>;", "",
       "import { memo as _$memo } from \"r\"; const a = _$memo(x);"},
      {"memo wrapper off", "const a = <>{x()}</>;", "memoWrapper=false", "const a = x;"},
      {"empty", "const a = <></>; const b = <>{}</>;", "", "const a = []; const b = [];"},
      {"nested and returned", "function f() { return (<><>a</>{b.c}</>); }", "",
       "import { memo as _$memo } from \"r\"; function f() { return [\"a\", _$memo(() => { return b.c; })]; "
       "}"},
      {"fragment in an expression", "foo(<>{a}{b}</>);", "", "foo([a, b]);"},
      {"spread children as their lists", "const a = <>{...xs}</>; const b = <>a{...p.items}</>;", "",
       "import { memo as _$memo } from \"r\"; const a = xs;"
       "const b = [\"a\", _$memo(() => { return p.items; })];"},
  };
  checkTable(rows, std::size(rows));
}

// Covers how the tag becomes the first argument of createComponent, and how `this` is kept right
// there and in the props. Names listed in builtIns are imported under an alias, with
// case-sensitive matching and in order of first use, so B precedes A even with builtIns=A,B. In a
// member chain only the base is replaced, and a segment that is not an identifier uses brackets,
// as in ui["my-button"].
TEST(DomComponents, Callees) {
  // The alias is needed because a prop getter runs with the props object as its `this`, so this.x
  // inside it would read the wrong object. It is declared at the top of the enclosing method, even
  // when the JSX sits in an if block, and an expression-bodied arrow gains a block body to hold
  // it. A field initializer has no room for a statement, so it is wrapped in an immediately
  // invoked arrow, which still sees the instance. Numbering continues across scopes: four fields
  // give _self$ to _self$4.
  const ModuleCase rows[] = {
      {"plain", "const a = <Button/>;", "", CC "const a = _$createComponent(Button, {});"},
      {"built in", "const a = <Button/>;", "builtIns=Button",
       CC "import { Button as _$Button } from \"r\"; const a = _$createComponent(_$Button, {});"},
      {"built ins in first-use order", "const a = <B/>; const b = <A/>;", "builtIns=A,B",
       CC "import { B as _$B } from \"r\"; import { A as _$A } from \"r\";"
          "const a = _$createComponent(_$B, {}); const b = _$createComponent(_$A, {});"},
      {"case matters", "const a = <Button/>;", "builtIns=button",
       CC "const a = _$createComponent(Button, {});"},
      {"member chains", "const a = <ui.forms.Input/>; const b = <ui.my-button/>;", "",
       CC "const a = _$createComponent(ui.forms.Input, {}); const b = _$createComponent(ui[\"my-button\"], "
          "{});"},
      {"built in base of a chain", "const a = <Panel.Item/>;", "builtIns=Panel",
       CC "import { Panel as _$Panel } from \"r\"; const a = _$createComponent(_$Panel.Item, {});"},
      {"this in methods, one alias per method",
       "class A { m() { return <this.Item v={this.x}/>; } n() { return <Comp v={this.y}/>; } }", "",
       CC
       "class A { m() { const _self$ = this; return _$createComponent(_self$.Item, { get v() { return "
       "_self$.x; } }); }"
       " n() { const _self$2 = this; return _$createComponent(Comp, { get v() { return _self$2.y; } }); } }"},
      // Ordinary functions, object methods and class bodies bind their own `this` at run time:
      // only the reads of the enclosing `this` (arrows, computed keys, `extends`) take the alias.
      {"functions with their own this keep it",
       "class A { m() { return <Comp f={function () { return this.y; }} o={{ g() { return this.z; } }}"
       " h={() => this.w}/>; } }",
       "",
       CC "class A { m() { const _self$ = this; return _$createComponent(Comp, { f: function () { return "
          "this.y; }, o: { g() { return this.z; } }, h: () => _self$.w }); } }"},
      {"a class body keeps its this, its computed keys and extends clause do not",
       "class A { m() { return <Comp c={class extends this.B { [this.k] = this.v; n() { return this; } }}/>; "
       "} }",
       "",
       CC "class A { m() { const _self$ = this; return _$createComponent(Comp, { c: class extends _self$.B { "
          "[_self$.k] = this.v; n() { return this; } } }); } }"},
      {"a method nested in a function declares its alias itself",
       "describe(function () { class A { m() { return <Comp v={this.x}/>; } } });", "",
       CC
       "describe(function () { class A { m() { const _self$ = this; return _$createComponent(Comp, { get v() "
       "{ return _self$.x; } }); } } });"},
      {"this alias before an if block", "class A { m() { if (ok) { return <this/>; } } }", "",
       CC "class A { m() { const _self$ = this; if (ok) { return _$createComponent(_self$, {}); } } }"},
      {"top-level declaration", "const a = <Comp v={this.x}/>;", "",
       CC "const _self$ = this; const a = _$createComponent(Comp, { get v() { return _self$.x; } });"},
      {"element children inside the getter read the alias",
       "class A { m() { return <Comp><div title={this.t}/></Comp>; } }", "",
       "import { template as _$template } from \"r\";" CC
       "import { effect as _$effect } from \"r\"; import { setAttribute as _$setAttribute } from \"r\";"
       "var _tmpl$ = /* @__PURE__ */ _$template(`<div>`);"
       "class A { m() { const _self$ = this; return _$createComponent(Comp, { get children() { var _el$ = "
       "_tmpl$();"
       " _$effect(() => { return _self$.t; }, (_v$) => { _$setAttribute(_el$, \"title\", _v$); }); return "
       "_el$; } }); } }"},
      {"top-level arrow gets a block body", "const f = () => <Comp v={this.x}/>;", "",
       CC "const f = () => { const _self$ = this; return _$createComponent(Comp, { get v() { return "
          "_self$.x; } }); };"},
      {"class field arrow keeps this inside", "class A { h = () => ok && <Comp v={this.x}/>; }", "",
       CC "class A { h = () => { const _self$ = this; return ok && _$createComponent(Comp, { get v() { "
          "return _self$.x; } }); }; }"},
      {"each field initializer declares its own alias inside itself",
       "class A { a = <Comp v={this.x}/>; b = <><Comp v={this.y}/></>; c = f(<Comp v={this.z}/>); d = () => "
       "<Comp v={this.w}/>; }",
       "",
       CC "class A { a = (() => { const _self$ = this; return _$createComponent(Comp, { get v() { return "
          "_self$.x; } }); })();"
          " b = (() => { const _self$2 = this; return _$createComponent(Comp, { get v() { return _self$2.y; "
          "} }); })();"
          " c = (() => { const _self$3 = this; return f(_$createComponent(Comp, { get v() { return "
          "_self$3.z; } })); })();"
          " d = () => { const _self$4 = this; return _$createComponent(Comp, { get v() { return _self$4.w; } "
          "}); }; }"},
  };
  checkTable(rows, std::size(rows));
}

}  // namespace
}  // namespace jsx::dom::testing
