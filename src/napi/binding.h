#pragma once
#include <node_api.h>

namespace jsx::napi {

/// Defines the module's exports on `exports`; returns null (with a pending error) on failure.
napi_value registerModule(napi_env env, napi_value exports);

}  // namespace jsx::napi
