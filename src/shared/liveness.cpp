/*
 * Treats a value as live when the walk's static evaluation fails.
 */
#include "shared/liveness.h"

namespace jsx::shared {

bool isLiveValue(ProgramWalk& walk, const syntax::Node* value) {
  return !walk.staticValue(value).isStatic();
}

}  // namespace jsx::shared
