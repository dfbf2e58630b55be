#pragma once
// Internal state and operations of the DOM output. DomTransformer (the public face) owns one
// DomCompiler per call. The compiler is the walker with the three hooks (statement lists, class
// elements, expressions); the element, attribute, child, event, effect, spread and component
// passes are its member functions, split over the files of src/dom/.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "shared/builders.h"
#include "shared/callee.h"
#include "shared/element_tables.h"
#include "shared/helpers.h"
#include "shared/jsx_presence.h"
#include "shared/jsx_text.h"
#include "shared/options.h"
#include "shared/static_value.h"
#include "syntax/arena.h"
#include "syntax/ast.h"
#include "syntax/result.h"
#include "syntax/walker.h"

namespace jsx::dom {

using shared::Helper;
using syntax::Arena;
using syntax::Node;
using syntax::NodeKind;
using syntax::NodeList;
using syntax::Span;

/// The working set of one native element while it is compiled. The elements of one template
/// share its text and statement list: each appends its part in place, so nothing is copied up.
/// Both are scratch buffers of the compiler; the statements reach the arena once, at their
/// final size.
struct ElementContext {
  ElementContext(std::string& templateText, std::vector<Node*>& templateStatements)
      : html(templateText), statements(templateStatements) {}

  std::string_view tag;
  /// Variable that holds the element's cloned node (`_el$`, `_el$2`, ...).
  std::string_view elementVar;
  /// Template text built so far; this element and its descendants write at its end.
  std::string& html;
  /// Statements to run after the nodes exist, in order of generation.
  std::vector<Node*>& statements;
};

/// Outcome of compiling one JSX element: statements to run first, then the expression.
struct ElementResult {
  Node* expression = nullptr;
  NodeList statements;
};

/// Outcome of trying to write one attribute as template text.
enum class StaticAttribute : uint8_t { Written, Dynamic, Spread };

/// Value of one `style` entry: skipped (null/undefined), text, or not static.
struct StyleValue {
  enum Kind : uint8_t { Skipped, Text, NotStatic } kind = NotStatic;
  std::string text;
};

/// Names recorded as the walk goes, asked about rarely (component refs): adding is a push, and
/// the hashed index is brought up to date only when asked.
class NameSet {
 public:
  void add(std::string_view name) {
    // A module's imports and constants come in dozens: room for them from the first.
    if (log_.capacity() == 0) log_.reserve(32);
    log_.push_back(name);
  }
  bool contains(std::string_view name) const {
    for (; indexed_ < log_.size(); ++indexed_) index_.insert(log_[indexed_]);
    return index_.contains(name);
  }

 private:
  std::vector<std::string_view> log_;
  mutable std::unordered_set<std::string_view> index_;
  mutable size_t indexed_ = 0;
};

class DomCompiler : public syntax::Walker, public shared::SelfReferenceSource {
 public:
  DomCompiler(Arena& arena, std::string_view sourceText, std::string_view moduleName,
              const shared::DomOptions& options);

  // ---- Program walk (dom_transformer.cpp) -------------------------------------------------
  void transformProgram(syntax::Program* program);
  void emitImports(syntax::Program* program);
  void beginStatements();
  void transformStatement(Node* statement, NodeList& out);
  void endStatements();
  void runtimeStatements(NodeList& header, NodeList& footer);
  shared::DomRuntimeImports runtimeImports() const;

  void visitStatementList(NodeList& list) override { processStatements(list); }
  void visitClassElement(Node*& slot) override { processClassElement(slot); }
  void visitExpression(Node*& slot) override { processExpression(slot); }

  /// A statement list being rewritten one statement at a time.
  struct StatementRun {
    /// Nesting of the list (0: the program's own).
    uint32_t depth = 0;
    /// Source end of the previous statement, for decorators that stand before a class.
    uint32_t previousEnd = 0;
    bool havePrevious = false;
  };
  void processStatements(NodeList& list);
  /// Rewrites `s`, the next statement of `run`, and returns what takes its place; statements
  /// that go in before it are appended to `before`, in order.
  Node* processStatement(StatementRun& run, Node* s, NodeList& before);
  void processClassElement(Node*& element);
  void processFieldInitializer(syntax::FieldDef* field);
  void processExpression(Node*& slot);

  /// The identifier that stands for `this` in generated code (`_self$`): the pending alias, made
  /// on first use.
  syntax::Identifier* selfReference(Span span) override;
  /// The pending `const _self$ = this;`, cleared, so the next `this` gets a new alias; null
  /// when none is pending.
  Node* takeSelfDeclaration(Span span);
  /// Replaces every `this` within the expression in `slot`, at any depth, by selfReference.
  /// Inside a RewrittenScope it does nothing: the code there was rewritten as a whole already.
  void rewriteThis(Node*& slot);
  /// Marks the compilation of code whose `this` reads rewriteThis has just replaced: nested
  /// component values and children within it need no second pass (no generated code holds a
  /// `this` before it is compiled), which keeps nested components linear.
  class RewrittenScope {
   public:
    explicit RewrittenScope(DomCompiler& compiler) : compiler_(compiler) { ++compiler_.rewrittenScopes_; }
    ~RewrittenScope() { --compiler_.rewrittenScopes_; }
    RewrittenScope(const RewrittenScope&) = delete;
    RewrittenScope& operator=(const RewrittenScope&) = delete;

   private:
    DomCompiler& compiler_;
  };

  /// Records `error` in place of an earlier one. Its position is the error's own offset, else
  /// the start of `failed`, the JSX whose transform failed.
  void recordError(const TransformError& error, const Node* failed = nullptr);
  const std::optional<std::string>& error() const { return error_; }
  long errorOffset() const { return errorOffset_; }

  // ---- Elements (template.cpp) -------------------------------------------------------------
  Result<ElementResult> transformDomElement(Node* element);
  /// The template text and statements of a native element and its children, into `context`;
  /// `closingContext` decides whether its own closing tag is written.
  Status compileNativeElement(syntax::JSXElement* element, const shared::ClosingContext& closingContext,
                              ElementContext& context);
  Result<Node*> elementToExpression(Node* element);
  /// Appends the template text of a child subtree that needs no run-time code and returns true;
  /// false, with `html` as it was, when the subtree does need some.
  Result<bool> appendStaticSubtree(Node* element, const shared::ClosingContext& context, std::string& html);
  Result<bool> appendStaticSubtree(Node* element, const shared::ClosingContext& context, std::string& html,
                                   bool nested);
  std::string_view registerTemplate(std::string_view html, bool customElement);
  bool isCustomElement(const syntax::JSXOpeningElement* opening, std::string_view tag) const;

  // ---- Children (children.cpp) -------------------------------------------------------------
  Status compileChildren(syntax::JSXElement* element, ElementContext& context,
                         const shared::ClosingContext& own);
  Node* wrapConditional(Node* expression);
  Node* wrapBranch(Node* expression);
  Node* conditionMemo(Node* condition);

  // ---- Static attribute text (static_attributes.cpp) --------------------------------------
  Result<StaticAttribute> tryStaticAttribute(Node* attribute, std::string& html);
  void appendAttributeText(std::string& html, std::string_view name, std::string_view value) const;
  std::optional<std::string> staticStyleText(Node* expression);
  std::optional<std::string> staticPropertyKey(Node* key);
  StyleValue staticStyleValue(Node* expression);

  // ---- Attributes, events, effects, spreads (attributes.cpp, events.cpp, effects.cpp, spread.cpp)
  Status compileAttributes(syntax::JSXOpeningElement* opening, ElementContext& context, bool hasChildren);
  void compileEvent(ElementContext& context, std::string_view attributeName, Node* handler);
  void compileRef(ElementContext& context, Node* expression);
  Status compileSpreadAttributes(syntax::JSXOpeningElement* opening, ElementContext& context,
                                 bool hasChildren);
  /// Whether a value is applied inside an effect: effects are on and the value is live
  /// (shared::isLiveValue with the recorded constants). Every attribute form asks this one test.
  bool appliesInEffect(const Node* value);
  Node* reactiveUpdate(Node* value, Node* update);
  Node* reactiveUpdateWithPrevious(Node* value, Node* update);
  Node* assignElementProperty(std::string_view elementVar, std::string_view name, Node* value, Span span);
  Node* setElementProperty(std::string_view elementVar, std::string_view name, Node* value, Span span);

  // ---- Components and fragments (components.cpp) ------------------------------------------
  Result<ElementResult> transformComponent(syntax::JSXElement* element);
  Result<Node*> transformFragment(syntax::JSXFragment* fragment);
  /// A prop or child value from an expression container's expression.
  Node* prepareDynamicValue(Node* expression);
  Node* memoChild(Node* expression);

  // ---- Shared small services ----------------------------------------------------------------
  Arena& arena() { return arena_; }
  syntax::Identifier* helper(Helper h, Span span = {}) {
    registry_.markUsed(h);
    return ident(registry_.alias(h), span);
  }
  std::string_view elementName() { return shared::uniqueName(arena_, "_el", elementCounter_); }
  std::string_view refName() { return shared::uniqueName(arena_, "_ref", refCounter_); }
  std::string_view conditionName() { return shared::uniqueName(arena_, "_c", conditionCounter_); }
  syntax::Identifier* ident(std::string_view name, Span span = {}) {
    return shared::makeIdentifier(arena_, name, span);
  }
  /// `object.property` (generated property name).
  syntax::MemberExpression* member(Node* object, std::string_view property, Span span = {}) {
    return shared::makeMember(arena_, object, property, span);
  }
  const shared::DomOptions& options() const { return options_; }
  shared::ClosingOptions closing() const { return shared::closingOptions(options_); }
  std::string_view sourceText() const { return sourceText_; }
  /// Source text of a node's span (empty for generated spans outside the source).
  std::string_view sourceOf(const Node* node) const;
  /// Compile-time value of an expression with the recorded constants.
  shared::StaticValue staticValue(const Node* expression);
  /// A copy of the expression, for code that must keep the original intact.
  Node* copy(Node* expression) { return syntax::cloneNode(arena_, expression); }
  /// Names bound by imports and `const` declarations seen so far.
  bool isKnownName(std::string_view name) const;
  /// Names of function declarations seen so far.
  bool isFunctionName(std::string_view name) const;
  /// Marks `delegateEvents` used and records the event name (arena text) once, in first-use order.
  void addDelegatedEvent(std::string_view name);

  /// Guards the recursive element passes; false (and the caller fails) when the stack runs low.
  bool enterNested() { return guard_.enter(); }
  void leaveNested() { guard_.leave(); }

 private:
  void recordBindings(Node* statement);
  void addKnownName(std::string_view name);
  void addPatternNames(Node* pattern);

  Arena& arena_;
  std::string_view sourceText_;
  shared::DomOptions options_;
  shared::HelperRegistry registry_;
  /// Which source stretches may hold JSX: statements parsed from the others are not walked.
  shared::JsxPresence jsxPresence_;

  std::vector<shared::TemplateEntry> templates_;
  /// Template number by text, for plain and custom-element templates; filled only once a module
  /// holds more templates than registerTemplate scans.
  std::unordered_map<std::string_view, uint32_t> templateIndex_[2];
  std::vector<std::string_view> delegatedEvents_;
  shared::ConstantTable constBindings_;
  NameSet knownNames_;
  NameSet functionNames_;

  std::optional<std::string> error_;
  long errorOffset_ = -1;
  /// The `this` alias in use, until its declaration is placed.
  std::optional<std::string_view> pendingSelf_;

  /// Text and statement buffers of the templates being compiled, one per nesting level (an
  /// element inside a dynamic child is compiled while its parent's template is open), kept
  /// for reuse across the call.
  struct TemplateScratch {
    std::string html;
    std::vector<Node*> statements;
  };
  TemplateScratch outerScratch_;
  /// The levels below the outermost one.
  std::vector<std::unique_ptr<TemplateScratch>> templateScratch_;
  uint32_t openTemplates_ = 0;
  friend class TemplateScratchLease;

  /// Elements below the root of a failed static-subtree attempt, on the way to its first
  /// dynamic part: each is asked about once more (see appendStaticSubtree).
  std::vector<const Node*> knownDynamic_;
  /// The walk of rewriteThis, made on first use.
  std::unique_ptr<syntax::Walker> thisRewriter_;
  uint32_t depth_ = 0;
  /// The program's statement list while it is fed statement by statement.
  StatementRun topLevel_;
  uint32_t rewrittenScopes_ = 0;
  uint32_t elementCounter_ = 0;
  uint32_t selfCounter_ = 0;
  uint32_t refCounter_ = 0;
  uint32_t conditionCounter_ = 0;
};

/// RAII entry into a guarded recursive pass.
class NestedScope {
 public:
  explicit NestedScope(DomCompiler& compiler) : compiler_(compiler), ok_(compiler.enterNested()) {}
  ~NestedScope() { compiler_.leaveNested(); }
  bool ok() const { return ok_; }

 private:
  DomCompiler& compiler_;
  bool ok_;
};

/// The failure of a pass that ran out of stack.
inline TransformError nestedTooDeeply() {
  return genericFailure(syntax::kNestedTooDeeply);
}

/// A failure located at `node`, the construct that cannot be compiled.
inline TransformError failureAt(std::string_view reason, const Node* node) {
  return genericFailure(std::string(reason), static_cast<long>(node->span.start));
}

}  // namespace jsx::dom
