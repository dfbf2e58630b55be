// Node-API entry point: registers the module's exports.
#include <node_api.h>

#include "napi/binding.h"

extern "C" NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return jsx::napi::registerModule(env, exports);
}
