/*
 * Generates source text of any chosen depth or length from two tables of small generators, and
 * supplies a thread runner for handling that text under a limited stack. A test picks an entry,
 * calls its make with a size and passes the string to the code under test, inside runOnStack when
 * stack use matters. The tables are built once and then only read; the generators keep no state,
 * so the same size gives the same text.
 */
#pragma once
// Inputs for the robustness tests: every recursive construct of the grammar nested N levels,
// long flat inputs of N elements, and a runner that executes a function on a thread with a
// chosen stack size (Node worker threads run with small stacks).

#include <pthread.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/parser/parser.h"

namespace jsx::robustness {

// Reserves the full length first, so that even a million copies need no regrowth while appending.
// With n of 0 the result is empty.
inline std::string repeat(std::string_view s, size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

// The two differ only in the JSX flag. In the table below, the type constructs use kTs and the
// rest use kTsx.
inline constexpr syntax::SourceType kTsx{syntax::Language::TypeScript, syntax::ModuleGoal::Unambiguous, true};
inline constexpr syntax::SourceType kTs{syntax::Language::TypeScript, syntax::ModuleGoal::Unambiguous, false};

/// One recursive construct: `make(n)` is a valid module with the construct nested n levels.
struct NestedConstruct {
  const char* name;
  // How the text from make is to be parsed; it has to go with the entry, since a generator may
  // emit JSX or type syntax.
  syntax::SourceType type;
  std::function<std::string(size_t)> make;
};

// The local static is filled on the first call, and the returned reference stays valid for later
// calls.
inline const std::vector<NestedConstruct>& nestedConstructs() {
  // For n = 2, "parentheses" gives ((a)); and "JSX attribute values" gives x = <a b={<a b={y} />}
  // />;. Objects start with "x = " because a leading brace would open a block. Chains look flat
  // but nest in the tree: "-" groups to the left and "**" to the right, so the two binary entries
  // go deep on opposite sides.
  static const std::vector<NestedConstruct> kAll = {
      {"parentheses", kTsx, [](size_t n) { return repeat("(", n) + "a" + repeat(")", n) + ";"; }},
      {"arrays", kTsx, [](size_t n) { return repeat("[", n) + repeat("]", n) + ";"; }},
      {"objects", kTsx, [](size_t n) { return "x = " + repeat("{a:", n) + "1" + repeat("}", n) + ";"; }},
      {"calls", kTsx, [](size_t n) { return repeat("f(", n) + repeat(")", n) + ";"; }},
      {"member chain", kTsx, [](size_t n) { return "a" + repeat(".b", n) + ";"; }},
      {"computed member chain", kTsx, [](size_t n) { return "a" + repeat("[0]", n) + ";"; }},
      {"call chain", kTsx, [](size_t n) { return "a" + repeat("()", n) + ";"; }},
      {"arrow bodies", kTsx, [](size_t n) { return repeat("() => ", n) + "0;"; }},
      {"conditional chain (alternate)", kTsx, [](size_t n) { return repeat("a ? b : ", n) + "c;"; }},
      {"conditional chain (consequent)", kTsx,
       [](size_t n) { return repeat("a ? ", n) + "b" + repeat(" : c", n) + ";"; }},
      {"binary chain (left-nested)", kTsx, [](size_t n) { return "a" + repeat(" - a", n) + ";"; }},
      {"binary chain (right-nested)", kTsx, [](size_t n) { return "a" + repeat(" ** a", n) + ";"; }},
      {"assignment chain", kTsx, [](size_t n) { return "a" + repeat(" = a", n) + ";"; }},
      {"unary chain", kTsx, [](size_t n) { return repeat("!", n) + "a;"; }},
      {"new chain", kTsx, [](size_t n) { return repeat("new ", n) + "a;"; }},
      {"template literals", kTsx, [](size_t n) { return repeat("`${", n) + "a" + repeat("}`", n) + ";"; }},
      {"JSX elements", kTsx, [](size_t n) { return "x = " + repeat("<a>", n) + repeat("</a>", n) + ";"; }},
      {"JSX expression containers", kTsx,
       [](size_t n) { return "x = " + repeat("<a>{", n) + "y" + repeat("}</a>", n) + ";"; }},
      {"JSX attribute values", kTsx,
       [](size_t n) { return "x = " + repeat("<a b={", n) + "y" + repeat("} />", n) + ";"; }},
      {"TypeScript generic types", kTs,
       [](size_t n) { return "type T = " + repeat("A<", n) + "x" + repeat(">", n) + ";"; }},
      {"TypeScript array types", kTs, [](size_t n) { return "let x: a" + repeat("[]", n) + ";"; }},
      {"TypeScript parenthesized types", kTs,
       [](size_t n) { return "let x: " + repeat("(", n) + "a" + repeat(")", n) + ";"; }},
      {"TypeScript function types", kTs, [](size_t n) { return "type T = " + repeat("() => ", n) + "a;"; }},
      {"TypeScript object types", kTs,
       [](size_t n) { return "type T = " + repeat("{a:", n) + "x" + repeat("}", n) + ";"; }},
      {"TypeScript union chain", kTs, [](size_t n) { return "type T = a" + repeat(" | a", n) + ";"; }},
      {"blocks", kTsx, [](size_t n) { return repeat("{", n) + repeat("}", n); }},
      {"if chain (nested)", kTsx, [](size_t n) { return repeat("if (a) ", n) + ";"; }},
      {"if chain (else if)", kTsx, [](size_t n) { return repeat("if (a) {} else ", n) + "{}"; }},
      {"function declarations", kTsx, [](size_t n) { return repeat("function f() {", n) + repeat("}", n); }},
      {"array patterns", kTsx,
       [](size_t n) { return "let " + repeat("[", n) + "a" + repeat("]", n) + " = b;"; }},
  };
  return kAll;
}

/// One long flat input: `make(n)` has n elements in a single list or chain.
struct FlatInput {
  const char* name;
  size_t size;  // the size the input must handle
  std::function<std::string(size_t)> make;
};

// Same lifetime as the table above, but each entry also carries its own size.
inline const std::vector<FlatInput>& flatInputs() {
  // The binary chain repeats n - 1 times to get n operands, so 3 gives x = a + a + a; and n must
  // be at least 1, as the subtraction is unsigned. It is flat only as text, since + groups to the
  // left. The array's last comma adds no element.
  static const std::vector<FlatInput> kAll = {
      {"array literal", 200000, [](size_t n) { return "x = [" + repeat("0, ", n) + "];"; }},
      {"binary chain", 1000000, [](size_t n) { return "x = a" + repeat(" + a", n - 1) + ";"; }},
      {"sibling JSX children (static)", 100000,
       [](size_t n) { return "x = <div>" + repeat("<b>t</b>", n) + "</div>;"; }},
      {"sibling JSX children (dynamic)", 100000,
       [](size_t n) { return "x = <div>" + repeat("<b>{t}</b>", n) + "</div>;"; }},
  };
  return kAll;
}

/// Runs `fn` on a new thread whose stack is `stackBytes` large, and waits for it. False when the
/// thread could not be started.
inline bool runOnStack(size_t stackBytes, const std::function<void()>& fn) {
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  // Has to come before pthread_create, which takes the stack size from the attributes.
  pthread_attr_setstacksize(&attr, stackBytes);
  pthread_t thread;
  // Captures nothing, so it converts to the plain function pointer that pthread_create expects; fn
  // arrives through the void pointer instead.
  auto body = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  // The cast only fits the void* parameter, and body turns the pointer back to const. Passing the
  // address of fn without a copy works because the join below outlasts its use.
  bool started = pthread_create(&thread, &attr, body, const_cast<std::function<void()>*>(&fn)) == 0;
  // The handle is set only when creation succeeded, so there is nothing to join otherwise. The
  // result says whether the thread started, not how fn fared.
  if (started) pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return started;
}

// 1u << 20 is 1048576 bytes, or 1 MiB.
inline constexpr size_t kSmallStack = 1u << 20;

}  // namespace jsx::robustness
