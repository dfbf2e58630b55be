#include "napi/binding.h"

namespace jsx::napi {

napi_value registerModule(napi_env env, napi_value exports) { return exports; }

}  // namespace jsx::napi
