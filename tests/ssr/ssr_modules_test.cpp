// Whole-module tests of the SSR output: templates, attributes, components and fragments, `this`
// aliasing, hydration keys and lazy holes, and the one form it does not compile.

#include "../shared/module_test_support.h"

namespace jsx::testing {
namespace {

// Native element trees: one call whose parts hold the static HTML, merged nested elements, void elements,
// static and dynamic children.
TEST(SsrModules, Templates) {
  // A template without holes is a single string; one with n holes has n + 1 parts around them.
  // Nested elements add to the same parts, so in the list row the end of the first li, the whole
  // second li and the end of the ul form one part. In the static children row "a & b" is escaped,
  // 1.5 stays, 1 + 2 folds to 3 and the text follows as written, giving a &amp; b1.53a &amp; b;
  // the template literal is not folded and becomes a hole. Null and booleans vanish inside an
  // element, but a fragment keeps them as array entries.
  const ModuleCase rows[] = {
      {"one string", R"js(const el = <div class="a">hi</div>;)js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
const el = _$ssr("<div class=\"a\">hi</div>");)js"},
      {"a hole between parts", R"js(const a = <div>{x}</div>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
const a = _$ssr(["<div>", "</div>"], _$escape(x));)js"},
      {"nested templates merge", R"js(const a = <ul><li>{a}</li><li>b</li></ul>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
const a = _$ssr(["<ul><li>", "</li><li>b</li></ul>"], _$escape(a));)js"},
      {"void elements drop children", R"js(a = <br>text</br>; b = <img src="a"/>; c = <div></div>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<br>");
b = _$ssr("<img src=\"a\">");
c = _$ssr("<div></div>");)js"},
      {"static children", R"js(a = <p>{"a & b"}{1.5}{1 + 2}a &amp; b {`t`}</p>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<p>a &amp; b1.53a &amp; b ", "</p>"], _$escape(`t`));)js"},
      {"null and booleans render nothing",
       R"js(a = <p>{null}{true}{false}{0}</p>; b = <>{null}{true}x{0}</>;)js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<p>0</p>");
b = [null, true, "x", "0"];)js"},
      {"text white space", R"js(a = <p>
  Hello
  world
  <b> x </b>
</p>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<p>Hello world<b> x </b></p>");)js"},
      {"spread child", R"js(a = <div>{...items}</div>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<div>", "</div>"], _$escape(items));)js"},
      {"spread attribute nested and outermost",
       R"js(x = <div><span {...p}/></div>; y = <div {...p} id="a">x</div>; z = <div {...a} {...b}/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
import { ssrElement as _$ssrElement } from "r";
import { mergeProps as _$mergeProps } from "r";
x = _$ssr(["<div>", "</div>"], _$ssrElement("span", p, undefined, false));
y = _$ssrElement("div", _$mergeProps(p, {
  id: "a"
}), "x", false);
z = _$ssrElement("div", _$mergeProps(a, b), undefined, false);)js"},
      {"fragment in a nested element merges", R"js(x = <div><p><>x</></p></div>;)js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
x = _$ssr("<div><p>x</p></div>");)js"},
      {"fragment nested in a child expression", R"js(a = <div>{x && <>a</>}</div>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<div>", "</div>"], _$escape(x && "a"));)js"},
      {"this kept in template children", R"js(class C { m() { return <div>{this.x}</div>; } })js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
class C {
  m() {
    return _$ssr(["<div>", "</div>"], _$escape(this.x));
  }
})js"},
      {"directives stay first", R"js("use strict";
const a = <div/>;)js",
       "generate=ssr",
       R"js("use strict";
import { ssr as _$ssr } from "r";
const a = _$ssr("<div></div>");)js"},
      {"module without JSX", R"js(const a = 1;)js", "generate=ssr", R"js(const a = 1;)js"},
  };
  // In the spread rows a nested ssrElement call fills its hole without escape, since it yields
  // markup and escaping would show the tags as text. A single spread is passed as it is;
  // mergeProps appears only when there are further props or a second spread. Imports go after "use
  // strict" because a directive counts only ahead of other statements. this stays as written in a
  // template hole, which is evaluated in the method itself and not in a function of its own.
  checkTable(rows, std::size(rows));
}

// Attribute text and escaped holes; the spread form; what a server leaves out; values known at compile time.
TEST(SsrModules, Attributes) {
  // Static values become part of the HTML: q"<& is written q&quot;&lt;&amp;, and a carriage return
  // as &#13;, since an HTML parser would turn a raw one into a line feed. A bare attribute writes
  // its name alone, {true} writes "true" and {null} drops the attribute. A style object with only
  // static values is joined, leaving out the null entry: color:red;font-size:12. The class list
  // keeps a and b but not c, whose value is 0. An empty style or class writes nothing, and one
  // run-time entry sends the whole object to a hole.
  const ModuleCase rows[] = {
      {"escaping of static values",
       R"js(a = <a href={url} class="x" title='q"<&'>go</a>; b = <input disabled value="a&lt;b" title={"q\"x"}/>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<a href=\"", "\" class=\"x\" title=\"q&quot;&lt;&amp;\">go</a>"], _$escape(url, true));
b = _$ssr("<input disabled value=\"a&lt;b\" title=\"q&quot;x\">");)js"},
      {"static expression values", R"js(a = <div t={2} u={true} w={"a\"b"} x={1 + 2} y={"a" + 1}/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<div t=\"2\" u=\"true\" w=\"a&quot;b\" x=\"3\" y=\"a1\"></div>");)js"},
      {"namespaces: a property is the client's, beside a spread a key of its props",
       R"js(a = <svg><use xlink:href="#a"/></svg>; b = <div prop:value={v}/>; c = <div {...p} prop:value={v}/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
import { ssrElement as _$ssrElement } from "r";
import { mergeProps as _$mergeProps } from "r";
a = _$ssr("<svg><use xlink:href=\"#a\"></use></svg>");
b = _$ssr("<div></div>");
c = _$ssrElement("div", _$mergeProps(p, { value: v }), undefined, false);)js"},
      {"JSX inside an attribute value", R"js(a = <div title={c ? <b/> : "x"}/>;)js", "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<div title=\"", "\"></div>"], _$escape(c ? _$ssr("<b></b>") : "x", true));)js"},
      {"handlers and refs are not written",
       R"js(a = <button onClick={go} onInput={[h, 1]} ref={el} onclick="x()" data-ref={r}>b</button>; b = <div {...p} onClick={go} ref={r} id={i}/>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrElement as _$ssrElement } from "r";
import { mergeProps as _$mergeProps } from "r";
a = _$ssr(["<button onclick=\"x()\" data-ref=\"", "\">b</button>"], _$escape(r, true));
b = _$ssrElement("div", _$mergeProps(p, {
  id: i
}), undefined, false);)js"},
      {"static style objects and class lists",
       R"js(a = <div style={{color: "red", "font-size": 12, top: null}} class={["a", {b: true, c: 0}]}/>; b = <i style={{}} class={[]} className={{d: true}}/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<div style=\"color:red;font-size:12\" class=\"a b\"></div>");
b = _$ssr("<i class=\"d\"></i>");)js"},
      {"run-time style and class objects",
       R"js(a = <div style={{color: c()}} class={{on: on()}}/>; b = <i className={name()}/>;)js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
a = _$ssr(["<div style=\"", "\" class=\"", "\"></div>"], _$escape({ color: c() }, true), _$escape({ on: on() }, true));
b = _$ssr(["<i class=\"", "\"></i>"], _$escape(name(), true));)js"},
      {"null writes no attribute", R"js(a = <p v={null} u={true} f={false} t={"a\rb"}/>;)js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<p u=\"true\" f=\"false\" t=\"a&#13;b\"></p>");)js"},
      {"every reference decoded",
       R"js(a = <p title="&copy; &#169; &#xA9; &amp;lt; &bogus;">&copy;&amp;x</p>; b = <>&hearts;</>; c = <Comp t="&hellip;">&nbsp;</Comp>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = _$ssr("<p title=\"© © © &amp;lt; &amp;bogus;\">&copy;&amp;x</p>");
b = "♥";
c = Comp({
  t: "…",
  children: " "
});)js"},
      {"character references decoded once",
       R"js(a = <div title="a &amp; b &lt;c&gt;">a &amp; b</div>; d = <div {...p} t="&amp;">&amp;</div>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
import { ssrElement as _$ssrElement } from "r";
import { mergeProps as _$mergeProps } from "r";
a = _$ssr("<div title=\"a &amp; b &lt;c>\">a &amp; b</div>");
d = _$ssrElement("div", _$mergeProps(p, {
  t: "&"
}), "&", false);)js"},
  };
  // The reference rows guard against decoding twice. In a title, &amp;lt; decodes to &lt; and is
  // escaped again to &amp;lt;, where a second decoding would lose it as a bare <. &bogus; is no
  // known reference, so it stays text and only its ampersand is escaped. Text between native tags
  // keeps references as written, because the browser decodes them. Props of components and of the
  // spread form are plain strings and not HTML, so they hold the decoded characters, such as "&"
  // and "…".
  checkTable(rows, std::size(rows));
}

// Direct calls with props objects, getters, merged spreads, children values; fragments; callees.
TEST(SsrModules, Components) {
  // A prop that reads a member, such as props.x, or that holds JSX becomes a getter, so it is
  // evaluated when the component reads it. Plain names and the call f() are passed as values, and
  // so is a member read after the static marker; with an empty marker option even the unmarked
  // props.x is a value. Children are stricter: {x} becomes a getter though it is only a name.
  // Spreads keep their place, so a={x} {...rest} with text gives three sources in that order, and
  // a spread call is wrapped in a function. {undefined} and {} leave no children prop.
  const ModuleCase rows[] = {
      {"props", R"js(x = <Comp a="x &amp; y" b={props.x} c={f()} d={/*@static*/ props.y} e f={<b/>}/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
x = Comp({
  a: "x & y",
  get b() {
    return props.x;
  },
  c: f(),
  d: /*@static*/ props.y,
  e: true,
  get f() {
    return _$ssr("<b></b>");
  }
});)js"},
      {"empty static marker", R"js(a = <Comp b={props.x}/>;)js", "generate=ssr staticMarker=",
       R"js(a = Comp({
  b: props.x
});)js"},
      {"spreads",
       R"js(a = <Comp {...p}/>; b = <Comp {...p} a="1"/>; c = <Comp {...getProps()}/>; d = <Comp a={x} {...rest}>t</Comp>;)js",
       "generate=ssr",
       R"js(import { mergeProps as _$mergeProps } from "r";
a = Comp(p);
b = Comp(_$mergeProps(p, {
  a: "1"
}));
c = Comp(_$mergeProps(() => {
  return getProps();
}));
d = Comp(_$mergeProps({
  a: x
}, rest, {
  children: "t"
}));)js"},
      {"children",
       R"js(a = <Comp>text</Comp>; b = <Comp>{x}</Comp>; c = <Comp>{undefined}</Comp>; d = <Comp><>a</></Comp>; e = <Comp>{}</Comp>; f = <Comp>a<b/>&nbsp;</Comp>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = Comp({
  children: "text"
});
b = Comp({
  get children() {
    return x;
  }
});
c = Comp({});
d = Comp({
  get children() {
    return "a";
  }
});
e = Comp({});
f = Comp({
  get children() {
    return ["a", _$ssr("<b></b>"), " "];
  }
});)js"},
      {"functions as props", R"js(a = <Comp render={() => a + b} r2={() => <b/>}/>;)js", "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
a = Comp({
  render: () => a + b,
  r2: () => _$ssr("<b></b>")
});)js"},
      {"fragments",
       R"js(x = <>a{1}<b/></>; y = <></>; z = <>{x}</>; w = <>x &amp; y{...rest}<><i/></></>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
x = ["a", "1", _$ssr("<b></b>")];
y = null;
z = x;
w = ["x & y", rest, _$ssr("<i></i>")];)js"},
      {"callees", R"js(a = <ui.Button/>; b = <ui.my-button/>; c = <ui.forms.Input/>;)js", "generate=ssr",
       R"js(a = ui.Button({});
b = ui["my-button"]({});
c = ui.forms.Input({});)js"},
      {"builtIns", R"js(a = <Panel open={x}><Item/></Panel>; b = <Panel.Item/>;)js",
       "generate=ssr builtIns=Panel",
       R"js(import { Panel as _$Panel } from "r";
a = _$Panel({
  open: x,
  get children() {
    return Item({});
  }
});
b = _$Panel.Item({});)js"},
      {"builtIns in first-use order after the fixed helpers",
       R"js(a = <B/>; b = <A/>; c = <div>{x}</div>; d = <button/>;)js", "generate=ssr builtIns=A,B,button",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { B as _$B } from "r";
import { A as _$A } from "r";
a = _$B({});
b = _$A({});
c = _$ssr(["<div>", "</div>"], _$escape(x));
d = _$ssr("<button></button>");)js"},
  };
  // A fragment gives null when empty, its only child when there is one, and an array otherwise,
  // with nested fragments flattened into it. ui.my-button needs brackets because my-button is no
  // identifier. For builtIns the imports follow first use and not the option's order, so B comes
  // before A, and both come after escape and ssr. Listing button there changes nothing: a
  // lower-case tag stays a native element and nothing is imported for it.
  checkTable(rows, std::size(rows));
}

// User expressions moved into props and getters read the enclosing `this` through an alias.
TEST(SsrModules, ThisAliasing) {
  // Inside a getter, this would be the props object, so the value is taken from a constant
  // declared at the start of the enclosing method, even when the JSX sits in an inner if. The
  // second method uses _self$2, so the names stay distinct across the module. An arrow with an
  // expression body gets a block to hold the constant. A class field has no place for a statement,
  // so its value is wrapped in an arrow called at once; an arrow keeps the instance as its this.
  // Where the JSX reads no this, no alias appears.
  const ModuleCase rows[] = {
      {"methods get their own alias",
       R"js(class A { m() { return <Comp v={this.x}/>; } n() { if (c) { return <Comp v={this.y}/>; } } })js",
       "generate=ssr",
       R"js(class A {
  m() {
    const _self$ = this;
    return Comp({
      get v() {
        return _self$.x;
      }
    });
  }
  n() {
    const _self$2 = this;
    if (c) {
      return Comp({
        get v() {
          return _self$2.y;
        }
      });
    }
  }
})js"},
      {"arrow functions", R"js(const f = () => <Comp v={this.x}/>; const g = () => <div/>;)js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
const f = () => {
  const _self$ = this;
  return Comp({
    get v() {
      return _self$.x;
    }
  });
};
const g = () => _$ssr("<div></div>");)js"},
      {"class fields",
       R"js(class K { render = () => <div/>; onClick = () => go(); view = <Comp v={this.x}/>; v2 = <div/>; })js",
       "generate=ssr",
       R"js(import { ssr as _$ssr } from "r";
class K {
  render = () => {
    return _$ssr("<div></div>");
  };
  onClick = () => go();
  view = (() => {
    const _self$ = this;
    return Comp({
      get v() {
        return _self$.x;
      }
    });
  })();
  v2 = _$ssr("<div></div>");
})js"},
      {"this callees and refs",
       R"js(class C { m() { return <this.Item ref={this.r}/>; } n() { return <this/>; } })js", "generate=ssr",
       R"js(class C {
  m() {
    const _self$ = this;
    return _self$.Item({
      ref: _self$.r
    });
  }
  n() {
    const _self$2 = this;
    return _self$2({});
  }
})js"},
      {"functions with their own this",
       R"js(class C { m() { return <Comp f={function () { return this.y; }} g={() => this.z}/>; } })js",
       "generate=ssr",
       R"js(class C {
  m() {
    const _self$ = this;
    return Comp({
      f: function () {
        return this.y;
      },
      g: () => _self$.z
    });
  }
})js"},
      {"element children of components", R"js(class C { m() { return <Comp><b>{this.x}</b></Comp>; } })js",
       "generate=ssr",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
class C {
  m() {
    const _self$ = this;
    return Comp({
      get children() {
        return _$ssr(["<b>", "</b>"], _$escape(_self$.x));
      }
    });
  }
})js"},
  };
  // The alias replaces this in the component's callee and in its ref too, though neither is inside
  // a getter. A function expression has its own this, so this.y inside it must stay, while the
  // arrow beside it shares the method's this and reads _self$.z. In the last row the template hole
  // lies inside the children getter, which is why it needs the alias there, unlike a template
  // returned directly by a method.
  checkTable(rows, std::size(rows));
}

// Keys on the elements the client claims, and the holes the runtime evaluates in document order.
TEST(SsrModules, Hydration) {
  // The key is the first hole and sits inside the opening tag, between "<div" and ">". Arguments
  // are evaluated from left to right before ssr runs, but a function among them runs only later.
  // So in x, Comp after props.children must be a function too, or it would take its keys before
  // the earlier hole; in y it comes first and is called directly. The plain name count stays a
  // value even after a lazy hole. The conditional's <b/> is a template of its own and has its own
  // key, unlike a <p> merged into its parent.
  const ModuleCase rows[] = {
      {"the outermost element has the key", R"js(const a = <div>{x}</div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
const a = _$ssr(["<div", ">", "</div>"], _$ssrHydrationKey(), _$escape(x));)js"},
      {"a thunk makes later components wait",
       R"js(x = <div>{props.children}{count}<Comp/></div>; y = <div><Comp/>{props.children}</div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
x = _$ssr(["<div", ">", "", "", "</div>"], _$ssrHydrationKey(), () => {
  return _$escape(props.children);
}, _$escape(count), () => {
  return Comp({});
});
y = _$ssr(["<div", ">", "", "</div>"], _$ssrHydrationKey(), Comp({}), () => {
  return _$escape(props.children);
});)js"},
      {"one flag across merged elements", R"js(a = <div>{props.children}<p><Comp/></p></div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
a = _$ssr(["<div", ">", "<p>", "</p></div>"], _$ssrHydrationKey(), () => {
  return _$escape(props.children);
}, () => {
  return Comp({});
});)js"},
      {"spread children", R"js(a = <div>{...items}</div>;)js", "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
a = _$ssr(["<div", ">", "</div>"], _$ssrHydrationKey(), () => {
  return _$escape(items);
});)js"},
      {"kinds that may render markup",
       R"js(a = <div>{a[b]}{`t`}{a.children}{a?.children}{c ? x : <b/>}{x ?? y()}{(f())}</div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
a = _$ssr(["<div", ">", "", "", "", "", "", "", "</div>"], _$ssrHydrationKey(), _$escape(a[b]), _$escape(`t`), () => {
  return _$escape(a.children);
}, () => {
  return _$escape(a?.children);
}, () => {
  return _$escape(c ? x : _$ssr(["<b", "></b>"], _$ssrHydrationKey()));
}, () => {
  return _$escape(x ?? y());
}, () => {
  return _$escape((f()));
});)js"},
      // A getter read after a lazy hole may create an element and take a key: it waits too, so
      // keys are taken in document order. Names, literals and operators over them run nothing.
      {"after a lazy hole, what may run code waits",
       R"js(a = <div>{props.children}{props.header}{a[b]}{name}{n + 1}{`${x}`}{-m}</div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
a = _$ssr(["<div", ">", "", "", "", "", "", "", "</div>"], _$ssrHydrationKey(), () => {
  return _$escape(props.children);
}, () => {
  return _$escape(props.header);
}, () => {
  return _$escape(a[b]);
}, _$escape(name), _$escape(n + 1), _$escape(`${x}`), _$escape(-m));)js"},
      {"spread form keyed only where the client claims it",
       R"js(a = <div {...p}>text</div>; b = <div {...p}/>; c = <div {...p}><b>{x}</b><Comp/></div>; d = <div><span {...p}>{x}</span><p><>y</></p></div>;)js",
       "generate=ssr hydratable=true",
       R"js(import { escape as _$escape } from "r";
import { ssr as _$ssr } from "r";
import { ssrHydrationKey as _$ssrHydrationKey } from "r";
import { ssrElement as _$ssrElement } from "r";
a = _$ssrElement("div", p, "text", true);
b = _$ssrElement("div", p, undefined, true);
c = _$ssrElement("div", p, () => {
  return [_$ssr(["<b>", "</b>"], _$escape(x)), Comp({})];
}, true);
d = _$ssr(["<div", ">", "<p>y</p></div>"], _$ssrHydrationKey(), _$ssrElement("span", p, x, false));)js"},
  };
  // The two rows on kinds show that a[b] depends on its position: a plain value when no lazy hole
  // precedes it, a function after props.children. In the spread row the last argument of
  // ssrElement is true for an outermost element and false for the span, which is inside a keyed
  // div. The children of c are put into one function returning an array, and the <b> in it has no
  // key of its own.
  checkTable(rows, std::size(rows));
}

// A namespace prefix that is no namespace and no compiler form has nothing to be written as;
// only the first error is reported.
TEST(SsrModules, Errors) {
  // An expected text that starts with an exclamation mark names the error and its message in place
  // of a module. The plain element, the spread form and the nested element each have a row because
  // their attributes end up in different output. The same kind of prefix is accepted elsewhere:
  // xlink: on native elements is written as it stands, and a component takes a name such as x:y as
  // an ordinary prop. In the last row both statements are wrong, yet the message is expected once.
  const ModuleCase rows[] = {
      {"unknown namespace", R"js(a = <div foo:bar="1"/>;)js", "generate=ssr",
       R"js(!GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet)js"},
      {"unknown namespace in the spread form", R"js(a = <div {...p} data:x="1"/>;)js", "generate=ssr",
       R"js(!GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet)js"},
      {"unknown namespace in a nested element", R"js(a = <div><p><i foo:bar/></p></div>;)js", "generate=ssr",
       R"js(!GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet)js"},
      {"the first of two errors", R"js(a = <div foo:bar="1"/>; b = <div x:y="1"/>;)js", "generate=ssr",
       R"js(!GenericFailure, SSR namespaced attributes are not implemented in the AST-native milestone yet)js"},
  };
  checkTable(rows, std::size(rows));
}

}  // namespace
}  // namespace jsx::testing
