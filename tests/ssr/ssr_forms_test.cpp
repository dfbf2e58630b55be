// JSX forms that mean a plainer form, in SSR output: element attribute values without braces,
// fragments among a template's children, namespaced attributes (what a server writes for each),
// namespaced component props, and the child properties that stand for an element's content.

#include "../shared/module_test_support.h"

namespace jsx::testing {
namespace {

// Each form compiles to the very module its plain counterpart does.
TEST(SsrForms, MeanTheirPlainCounterparts) {
  // Each entry holds a label, the special form and the plain form it must match. Fragment children
  // join their neighbours before text is merged, so a<>b<i/>{x}</>c becomes ab<i/>{x}c, with the
  // two texts as one. A reference in a children or textContent string is decoded once, so the
  // counterpart is the string "a < b" in braces. The two differ in precedence: children between
  // the tags beat a children attribute, whereas textContent replaces them. className and class are
  // not combined; both are written in source order.
  const FormPair pairs[] = {
      {"element value of a native attribute", "a = <div title=<b>{t()}</b> id=\"x\"/>;",
       "a = <div title={<b>{t()}</b>} id=\"x\"/>;"},
      {"fragment value", "a = <div title=<>a{b}</>/>;", "a = <div title={<>a{b}</>}/>;"},
      {"element value of a prop", "a = <Comp icon=<Icon size={s()}/> x={1}/>;",
       "a = <Comp icon={<Icon size={s()}/>} x={1}/>;"},
      {"fragment value of a prop", "a = <Comp slot=<>x<b/></>/>;", "a = <Comp slot={<>x<b/></>}/>;"},
      {"element value in the spread form", "a = <div {...p} a=<b/>/>;", "a = <div {...p} a={<b/>}/>;"},
      {"element value inside a nested element", "a = <div><p><i title=<b/>/></p></div>;",
       "a = <div><p><i title={<b/>}/></p></div>;"},
      {"fragment among native children", "a = <div>a<>b<i/>{x}</>c</div>;", "a = <div>ab<i/>{x}c</div>;"},
      {"nested and empty fragments", "a = <ul><><li/><><li>{y}</li></></><></></ul>;",
       "a = <ul><li/><li>{y}</li></ul>;"},
      {"fragment in a nested element", "a = <div><p><>x<b/></></p>{y}</div>;",
       "a = <div><p>x<b/></p>{y}</div>;"},
      {"fragment of components and spread forms", "a = <div><><Comp/><span {...p}/></></div>;",
       "a = <div><Comp/><span {...p}/></div>;"},
      {"listeners, directives and properties write nothing",
       "a = <div on:my-event={f} oncapture:click={g} use:tip={t()} use:bare prop:value={v} id=\"i\"/>;",
       "a = <div id=\"i\"/>;"},
      {"attr: is the attribute", "a = <input attr:value={v()} attr:title=\"a &amp; b\" attr:hidden/>;",
       "a = <input value={v()} title=\"a &amp; b\" hidden/>;"},
      {"children is the content", "a = <div children={c} id=\"i\"/>;", "a = <div id=\"i\">{c}</div>;"},
      {"a children string is static text", "a = <p children=\"a &lt; b\"/>;", "a = <p>{\"a < b\"}</p>;"},
      {"children between the tags win over the attribute", "a = <p children={c}>x<b/></p>;",
       "a = <p>x<b/></p>;"},
      {"static className is the class", "a = <p className=\"a  b\" title=\"t\"/>;",
       "a = <p class=\"a  b\" title=\"t\"/>;"},
      {"className and class both written, in order", "a = <p className={\"a\"} class=\"b\"/>;",
       "a = <p class=\"a\" class=\"b\"/>;"},
      {"textContent is the escaped text", "a = <p textContent=\"a &lt; b\">x</p>;",
       "a = <p>{\"a < b\"}</p>;"},
      {"a dynamic textContent is an escaped hole", "a = <p textContent={t}>{x}</p>;", "a = <p>{t}</p>;"},
      {"innerText alike", "a = <p innerText={t.u}/>;", "a = <p>{t.u}</p>;"},
  };
  // The second pass matters because hydratable output adds a key to the outermost element and may
  // put holes into functions. A form that produced the same markup but grouped or ordered its
  // holes differently from its plain counterpart could pass the first round and fail this one.
  for (const char* options : {"generate=ssr", "generate=ssr hydratable=true"})
    checkSameModules(pairs, std::size(pairs), options);
}

TEST(SsrForms, Modules) {
  // Ordinary holes are wrapped in escape, with true as second argument for attribute values, while
  // innerHTML goes through ssr because it is already HTML. In the hydratable row four holes need
  // five parts: the key, h(), x() and Comp. h() is called in place since its content is no
  // hydration hole; x() is put into a function, and Comp after it must wait as well. In the spread
  // row the namespaced and attr: attributes form a last object of their own, after the one with y
  // and id. In the last row the getter has its own this, so the method needs the _self$ alias.
  const ModuleCase rows[] = {
      {"fragments merge into the template", R"js(x = <div><>{a}<>b</></><p><>c</></p></div>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
x = _$ssr(["<div>", "b<p>c</p></div>"], _$escape(a));)js"},
      {"XML namespaces as written, dynamic values escaped",
       R"js(a = <svg xmlns:xlink="http://www.w3.org/1999/xlink"><use xlink:href="#a"/><use xlink:href={h()}/><text xml:lang="en"/></svg>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"></use><use xlink:href=\"", "\"></use><text xml:lang=\"en\"></text></svg>"], _$escape(h(), true));)js"},
      {"attr: under the plain name, none of its special meanings",
       R"js(a = <div attr:x="1" attr:y={v()} attr:z attr:class={c} attr:onclick="go()" attr:n={null} attr:style={s}/>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<div x=\"1\" y=\"", "\" z class=\"", "\" onclick=\"go()\" style=\"", "\"></div>"], _$escape(v(), true), _$escape(c, true), _$escape(s, true));)js"},
      {"the spread form: prop: a key in place, the attributes after the spread, as the client sets them",
       R"js(a = <div {...p} xlink:href="#a" attr:x={v} on:x={f} use:t prop:y={1} id="i"/>;)js",
       "generate=ssr",
       R"js(import { ssrElement as _$ssrElement } from "r";
import { mergeProps as _$mergeProps } from "r";
a = _$ssrElement("div", _$mergeProps(p, { y: 1, id: "i" }, { "xlink:href": "#a", x: v }), undefined, false);)js"},
      {"component namespace attributes are props under the whole name",
       R"js(a = <Comp x:y="1" on:ev={f} use:t xlink:href={h.x}/>;)js", "generate=ssr",
       R"js(a = Comp({ "x:y": "1", "on:ev": f, "use:t": true, get "xlink:href"() { return h.x; } });)js"},
      {"innerHTML is the content as HTML, the others escaped text; the last one wins",
       R"js(a = <div><p innerHTML="<b>x</b> &amp;">c</p><p textContent={"a<b"}/><p innerHTML={h()}>{x}</p><p textContent={null} innerHTML={1}/><p innerHTML={1} innerText/><input innerHTML="x"/></div>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr(["<div><p><b>x</b> &</p><p>a&lt;b</p><p>", "</p><p>1</p><p>true</p><input></div>"], _$ssr(h()));)js"},
      {"a content hole is no hydration hole", R"js(a = <div><p innerHTML={h()}/>{x()}<Comp/></div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
a = _$ssr(["<div", "><p>", "</p>", "", "</div>"], _$ssrHydrationKey(), _$ssr(h()), () => {
  return _$escape(x());
}, () => {
  return Comp({});
});)js"},
      {"this component callees in a template",
       R"js(class C { m() { return <div><this.Item v={this.x}/><this/></div>; } })js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
class C {
  m() {
    const _self$ = this;
    return _$ssr(["<div>", "", "</div>"], _self$.Item({ get v() { return _self$.x; } }), _self$({}));
  }
})js"},
  };
  // The rows differ in their options, which each row carries itself, so unlike the pairs above
  // they run once and not in a loop over option sets. A new row needs its own option string and
  // the complete expected module, imports included.
  checkTable(rows, std::size(rows));
}

}  // namespace
}  // namespace jsx::testing
