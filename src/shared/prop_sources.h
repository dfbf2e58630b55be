#pragma once
// The props of a component call as they are collected from its attributes: runs of properties
// become object literals, spreads stand between them, and the whole is one object, the single
// spread as it is, or a merge of them all.

#include "shared/builders.h"
#include "syntax/ast/ast.h"
#include "syntax/base/arena.h"

namespace jsx::shared {

class PropSources {
 public:
  explicit PropSources(Arena& arena) : arena_(arena) {}

  /// Room for `n` properties in the first group, so it does not grow one property at a time.
  void reserve(uint32_t n) { group_.reserve(arena_, n); }
  void addProperty(Node* property) { group_.push(arena_, property); }
  /// `{...value}` (its JSX already compiled): a call is read lazily, through a thunk, so the
  /// props need a merge even when it is the only source.
  void addSpread(Node* value, Span span) {
    flush(span);
    if (value->type == syntax::NodeKind::CallExpression) {
      value = makeThunk(arena_, value, value->span);
      thunked_ = true;
    }
    sources_.push(arena_, value);
  }
  /// Ends the current run of properties (an empty one adds nothing).
  void flush(Span span) {
    if (group_.empty()) return;
    sources_.push(arena_, makeObject(arena_, group_, span));
    group_ = NodeList();
  }
  /// Flushes, then: `{}` without sources, the one source when no thunk was made, otherwise the
  /// call of `mergeCallee()` (the mode's mergeProps helper, marked used only then) on them all.
  template <class MergeCallee>
  Node* props(Span span, MergeCallee mergeCallee) {
    flush(span);
    if (sources_.empty()) return makeObject(arena_, NodeList{}, span);
    if (sources_.size() == 1 && !thunked_) return sources_[0];
    return makeCall(arena_, mergeCallee(), sources_, span);
  }

 private:
  Arena& arena_;
  NodeList sources_;
  NodeList group_;
  bool thunked_ = false;
};

}  // namespace jsx::shared
