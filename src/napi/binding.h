#pragma once
// The module's exports: the single function `transform(code, options)`.

#include <node_api.h>

namespace jsx::napi {

/// Defines `transform` on `exports`; returns null with a pending error on failure.
napi_value registerModule(napi_env env, napi_value exports);

}  // namespace jsx::napi
