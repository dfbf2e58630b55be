#pragma once
// The walk over the program that every output mode shares: where JSX is replaced, where the
// statements an element needs are placed, the bindings later code may treat as constants, `this`
// aliasing, and the first error. An output mode derives from ProgramWalk and supplies only how
// it compiles one element and one fragment, and the runtime statements its output needs.
//
// The pipeline feeds the program's statements one at a time (beginStatements, transformStatement
// for each, endStatements) and prints each as soon as it is rewritten; then it reads error() and,
// when there is none, runtimeStatements().

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "shared/callee.h"
#include "shared/static_value.h"
#include "syntax/ast/ast.h"
#include "syntax/ast/jsx_presence.h"
#include "syntax/ast/walker.h"
#include "syntax/base/arena.h"
#include "syntax/base/result.h"

namespace jsx::shared {

/// Outcome of compiling one JSX element: statements to run first, then the expression. A mode
/// without statements (SSR) leaves the list empty.
struct ElementResult {
  syntax::Node* expression = nullptr;
  syntax::NodeList statements;
};

/// Names recorded as the walk goes, asked about rarely (refs, event handlers): adding is a push,
/// and the hashed index is brought up to date only when asked. The log and the index (one
/// open-addressed table) are in the call's arena: recording and indexing names allocate nothing
/// from the heap.
class NameSet {
 public:
  void add(syntax::Arena& arena, std::string_view name) {
    // A module's imports and constants come in dozens: room for them from the first.
    if (log_.empty()) log_.reserve(arena, 32);
    log_.push(arena, name);
  }
  bool contains(syntax::Arena& arena, std::string_view name);

 private:
  /// The slot of `name` in `slots_`: where it is, or the empty slot where it would go.
  size_t slotOf(std::string_view name) const;

  syntax::ArenaVector<std::string_view> log_;
  /// Names of log_[0, indexed_), each once, in slotCount_ slots; an empty slot has no data (a
  /// name always has).
  std::string_view* slots_ = nullptr;
  size_t slotCount_ = 0;
  size_t indexed_ = 0;
  size_t used_ = 0;
};

class ProgramWalk : public syntax::Walker, public SelfReferenceSource {
 public:
  /// `sourceText` is the text the program was parsed from (read for markers); `jsx` is where
  /// the parser met JSX in it (code parsed from elsewhere is not walked).
  ProgramWalk(syntax::Arena& arena, std::string_view sourceText, const syntax::JsxPresence& jsx);
  virtual ~ProgramWalk();
  ProgramWalk(const ProgramWalk&) = delete;
  ProgramWalk& operator=(const ProgramWalk&) = delete;

  // ---- What a mode supplies ------------------------------------------------------------------
  /// An outermost JSX element (native or component).
  virtual Result<ElementResult> compileElement(syntax::Node* element) = 0;
  /// An outermost JSX fragment, as one expression.
  virtual Result<syntax::Node*> compileFragment(syntax::JSXFragment* fragment) = 0;
  /// What the output needs besides the rewritten statements: `header` goes after the program's
  /// directives (helper imports, hoisted declarations), `footer` after its last statement.
  virtual void runtimeStatements(syntax::NodeList& header, syntax::NodeList& footer) = 0;

  // ---- The per-statement loop ---------------------------------------------------------------
  void beginStatements();
  /// Rewrites one top-level statement; what takes its place goes to `out` (the statements that
  /// go in before it first).
  void transformStatement(syntax::Node* statement, syntax::NodeList& out);
  void endStatements();

  /// The first failure; absent when all went well.
  const std::optional<TransformError>& error() const { return error_; }
  /// Records `error` in place of an earlier one. Its position is the error's own offset, else
  /// the start of `failed`, the JSX whose compilation failed.
  void recordError(const TransformError& error, const syntax::Node* failed = nullptr);

  // ---- The three hooks ------------------------------------------------------------------------
  void visitStatementList(syntax::NodeList& list) override { processStatements(list); }
  void visitClassElement(syntax::Node*& slot) override { processClassElement(slot); }
  void visitExpression(syntax::Node*& slot) override { processExpression(slot); }
  void processStatements(syntax::NodeList& list);
  void processClassElement(syntax::Node*& element);
  /// Every input expression that generated code keeps passes through here, so that JSX nested
  /// in it is compiled like JSX anywhere else.
  void processExpression(syntax::Node*& slot);

  /// One JSX element as a single expression: its statements, if any, go into an immediately
  /// invoked arrow function.
  Result<syntax::Node*> elementToExpression(syntax::Node* element);

  // ---- `this` aliasing ------------------------------------------------------------------------
  /// The identifier that stands for `this` in generated code (`_self$`): the pending alias, made
  /// on first use.
  syntax::Identifier* selfReference(syntax::Span span) override;
  /// The pending `const _self$ = this;`, cleared, so the next `this` gets a new alias; null
  /// when none is pending.
  syntax::Node* takeSelfDeclaration(syntax::Span span);
  /// Replaces every `this` within the expression in `slot` that reads the enclosing `this` by
  /// selfReference: not inside ordinary functions, class bodies, object methods and accessors,
  /// which have their own. Inside a RewrittenScope it does nothing: the code there was rewritten
  /// as a whole already.
  void rewriteThis(syntax::Node*& slot);
  /// Marks the compilation of code whose `this` reads rewriteThis has just replaced: nested
  /// values within it need no second pass (no generated code holds a `this` before it is
  /// compiled), which keeps nested components linear.
  class RewrittenScope {
   public:
    explicit RewrittenScope(ProgramWalk& walk) : walk_(walk) { ++walk_.rewrittenScopes_; }
    ~RewrittenScope() { --walk_.rewrittenScopes_; }
    RewrittenScope(const RewrittenScope&) = delete;
    RewrittenScope& operator=(const RewrittenScope&) = delete;

   private:
    ProgramWalk& walk_;
  };

  /// For a walk that never sees the program, only elements another walk hands it (the DOM side
  /// of dynamic mode): its `this` alias, constants and known names become `outer`'s, so a `this`
  /// it aliases is declared where `outer` places declarations, never inside its own code.
  void shareWalkState(ProgramWalk& outer);

  // ---- Services for the modes -----------------------------------------------------------------
  syntax::Arena& arena() { return arena_; }
  std::string_view sourceText() const { return sourceText_; }
  /// Source text of a node's span (empty for generated spans outside the source).
  std::string_view sourceOf(const syntax::Node* node) const;
  /// Compile-time value of an expression with the recorded constants.
  StaticValue staticValue(const syntax::Node* expression);
  /// Names bound by imports and `const` declarations seen so far.
  bool isKnownName(std::string_view name);
  /// Names of function declarations seen so far.
  bool isFunctionName(std::string_view name) { return state_->functionNames.contains(arena_, name); }
  /// Guards the recursive element passes; false (and the caller fails) when the stack runs low.
  bool enterNested() { return guard_.enter(); }
  void leaveNested() { guard_.leave(); }

 private:
  /// A statement list being rewritten one statement at a time.
  struct StatementRun {
    /// Nesting of the list (0: the program's own).
    uint32_t depth = 0;
    /// Source end of the previous statement, for decorators that stand before a class.
    uint32_t previousEnd = 0;
    bool havePrevious = false;
  };
  /// Rewrites `s`, the next statement of `run`, and returns what takes its place; statements
  /// that go in before it are appended to `before`, in order.
  syntax::Node* processStatement(StatementRun& run, syntax::Node* s, syntax::NodeList& before);
  void processFieldInitializer(syntax::FieldDef* field);
  /// Walks an ordinary function or method, whose `this` is its own.
  void walkFunctionWithOwnThis(syntax::Node* function);
  void recordBindings(syntax::Node* statement);
  /// Adds the names of WalkState::unnamedBindings to knownNames.
  void nameBindings();

  syntax::Arena& arena_;
  std::string_view sourceText_;
  /// Which source stretches may hold JSX: statements parsed from the others are not walked.
  const syntax::JsxPresence& jsxPresence_;
  /// What the walk learns of the code around the JSX: constants, names, the `this` alias.
  struct WalkState {
    ConstantTable constBindings;
    NameSet knownNames;
    /// The imports and the binding patterns of `const` declarations whose names are not in
    /// knownNames yet: only some element forms ever ask for a name (SSR and universal output
    /// never do), so their names are gathered at the first question after them.
    syntax::ArenaVector<const syntax::Node*> unnamedBindings;
    NameSet functionNames;
    /// The `this` alias in use, until its declaration is placed.
    std::optional<std::string_view> pendingSelf;
    uint32_t selfCounter = 0;
  };
  WalkState ownState_;
  /// ownState_, or the state of the walk this one compiles elements for (shareWalkState).
  WalkState* state_ = &ownState_;
  std::optional<TransformError> error_;
  /// The walk of rewriteThis, made on first use.
  std::unique_ptr<syntax::Walker> thisRewriter_;
  /// The program's statement list while it is fed statement by statement.
  StatementRun topLevel_;
  uint32_t depth_ = 0;
  uint32_t rewrittenScopes_ = 0;
};

/// RAII entry into a guarded recursive pass.
class NestedScope {
 public:
  explicit NestedScope(ProgramWalk& walk) : walk_(walk), ok_(walk.enterNested()) {}
  ~NestedScope() { walk_.leaveNested(); }
  NestedScope(const NestedScope&) = delete;
  NestedScope& operator=(const NestedScope&) = delete;
  bool ok() const { return ok_; }

 private:
  ProgramWalk& walk_;
  bool ok_;
};

/// The failure of a pass that ran out of stack.
inline TransformError nestedTooDeeply() {
  return genericFailure(syntax::kNestedTooDeeply);
}

/// A failure located at `node`, the construct that cannot be compiled.
inline TransformError failureAt(std::string_view reason, const syntax::Node* node) {
  return genericFailure(std::string(reason), static_cast<long>(node->span.start));
}

}  // namespace jsx::shared
