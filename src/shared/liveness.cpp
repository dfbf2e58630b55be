#include "shared/liveness.h"

namespace jsx::shared {

bool isLiveValue(syntax::Arena& arena, const syntax::Node* value, const ConstantTable& constants) {
  return !staticExpressionValue(arena, value, constants).isStatic();
}

}  // namespace jsx::shared
