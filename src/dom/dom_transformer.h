#pragma once
// The DOM output mode: native element trees become hoisted HTML templates that are cloned at
// run time and wired with insert/effect/event calls; components become createComponent calls.
//
// The pipeline builds one DomTransformer per call, lets it walk the program once, reads error()
// and errorOffset() and, when there is no error, calls emitRuntimeImports. The universal
// transformer of dynamic mode embeds one and hands it the elements its "dom" renderer claims
// through elementToExpression.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shared/options.h"
#include "syntax/arena.h"
#include "syntax/ast.h"
#include "syntax/result.h"

namespace jsx::dom {

class DomCompiler;

class DomTransformer {
 public:
  /// `sourceText` is the text the program was parsed from (read for static markers);
  /// `moduleName` is the module every runtime helper is imported from.
  DomTransformer(jsx::syntax::Arena& arena, std::string_view sourceText, std::string_view moduleName,
                 const jsx::shared::DomOptions& options);
  ~DomTransformer();
  DomTransformer(const DomTransformer&) = delete;
  DomTransformer& operator=(const DomTransformer&) = delete;

  /// Walks the whole program once and replaces every outermost JSX element and fragment.
  void transformProgram(jsx::syntax::Program* program);

  /// transformProgram one top-level statement at a time, for a caller that prints each as soon
  /// as it is rewritten: beginStatements(), then transformStatement() for every statement of
  /// the program in order, then endStatements(). A statement's rewrite goes to `out`: the
  /// statements that take its place, those hoisted out of it first.
  void beginStatements();
  void transformStatement(jsx::syntax::Node* statement, jsx::syntax::NodeList& out);
  void endStatements();
  /// What emitRuntimeImports would add: `header` after the directives, `footer` at the end.
  void runtimeStatements(jsx::syntax::NodeList& header, jsx::syntax::NodeList& footer);

  /// The first failure, already rendered as "<Status>, <reason>"; absent when all went well.
  const std::optional<std::string>& error() const;
  /// Byte offset in the source of the construct whose failure error() reports; -1 when unknown.
  long errorOffset() const;

  /// Rewrites the top-level statement list: helper imports, hoisted templates, the program's
  /// statements, then the `_$delegateEvents([...])` call when events were delegated.
  void emitRuntimeImports(jsx::syntax::Program* program);

  /// One JSX element (native or component) as a single expression: its statements, if any, go
  /// into an immediately invoked arrow function. For the DOM side of dynamic mode.
  Result<jsx::syntax::Node*> elementToExpression(jsx::syntax::Node* element);

  /// Records a failure (rendered as above) and its offset, replacing an earlier one.
  void recordError(const TransformError& error);

 private:
  std::unique_ptr<DomCompiler> impl_;
};

}  // namespace jsx::dom
