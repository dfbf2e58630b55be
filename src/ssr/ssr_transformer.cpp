// The SSR output's face towards the program walk: construction, its runtime imports, and the
// preparation of the user expressions that generated code moves into props and values.

#include "ssr/ssr_transformer.h"

namespace jsx::ssr {

using namespace jsx::syntax;

SsrTransformer::SsrTransformer(Arena& arena, std::string_view sourceText, const JsxPresence& jsx,
                               std::string_view moduleName, const shared::SsrOptions& options)
    : ProgramWalk(arena, sourceText, jsx),
      options_(options),
      registry_(arena, shared::HelperSet::Ssr, moduleName),
      outerTemplate_(arena) {}

SsrTransformer::~SsrTransformer() = default;

Result<ElementResult> SsrTransformer::compileElement(Node* element) {
  auto r = transformSsrElement(element);
  if (!r) return r.error();
  ElementResult result;
  result.expression = *r;
  return result;
}

void SsrTransformer::runtimeStatements(NodeList& header, NodeList&) {
  // The helper imports alone: SSR output hoists nothing and appends nothing.
  shared::appendHelperImports(header, registry_);
}

Node* SsrTransformer::prepareJsxExpression(Node* expression) {
  if (expression->type == NodeKind::ThisExpression) return selfReference(expression->span);
  // Props and children are read inside getters and by the component, where `this` is another
  // object: the enclosing `this` is read through the statement's alias.
  rewriteThis(expression);
  RewrittenScope rewritten(*this);
  processExpression(expression);
  return expression;
}

SsrTemplate& SsrTransformer::openTemplate() {
  SsrTemplate* t = &outerTemplate_;
  if (openTemplates_ > 0) {
    if (openTemplates_ - 1 == deeperTemplates_.size())
      deeperTemplates_.push_back(std::make_unique<SsrTemplate>(arena()));
    t = deeperTemplates_[openTemplates_ - 1].get();
  }
  ++openTemplates_;
  // Room for a typical template, so small modules do not grow the buffer step by step.
  if (t->text.capacity() < 256) t->text.reserve(256);
  t->clear();
  return *t;
}

void appendEscapedAttributeValue(std::string& out, std::string_view value) {
  size_t from = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char* replacement;
    switch (value[i]) {
      case '&':
        replacement = "&amp;";
        break;
      case '"':
        replacement = "&quot;";
        break;
      case '<':
        replacement = "&lt;";
        break;
      case '\r':
        // The HTML parser would read a raw one as a line feed.
        replacement = "&#13;";
        break;
      default:
        continue;
    }
    out.append(value.substr(from, i - from));
    out += replacement;
    from = i + 1;
  }
  out.append(value.substr(from));
}

}  // namespace jsx::ssr
