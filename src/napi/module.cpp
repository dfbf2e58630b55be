// Node-API entry point: registers the module's exports. The macro names the entry point for the
// host the headers are for: Node's add-on loader, or emnapi's for the WebAssembly module.
#include <node_api.h>

#include "napi/binding.h"

NAPI_MODULE_INIT() {
  return jsx::napi::registerModule(env, exports);
}
