#include "dom/dom_transformer.h"

namespace jsx::dom {

// Interim body while the element compiler is being written: every call fails cleanly.
class DomCompiler {
 public:
  std::optional<std::string> error;
};

DomTransformer::DomTransformer(jsx::syntax::Arena&, std::string_view, std::string_view,
                               const jsx::shared::DomOptions&)
    : impl_(std::make_unique<DomCompiler>()) {}
DomTransformer::~DomTransformer() = default;

void DomTransformer::transformProgram(jsx::syntax::Program*) {
  impl_->error = "GenericFailure, DOM output is not available in this build yet";
}
const std::optional<std::string>& DomTransformer::error() const { return impl_->error; }
void DomTransformer::emitRuntimeImports(jsx::syntax::Program*) {}
Result<jsx::syntax::Node*> DomTransformer::elementToExpression(jsx::syntax::Node*) {
  return genericFailure("DOM output is not available in this build yet");
}
void DomTransformer::recordError(const TransformError& e) {
  impl_->error = std::string(errorStatusName(e.status)) + (e.reason.empty() ? "" : ", " + e.reason);
}

}  // namespace jsx::dom
