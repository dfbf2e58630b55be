#pragma once
// The module's exports: `transform(code, options)` and `transformAsync(code, options)`, the same
// compilation run on the host's thread pool and answered with a promise.

#include <node_api.h>

namespace jsx::napi {

/// Defines `transform` and `transformAsync` on `exports`; returns null with a pending error on failure.
napi_value registerModule(napi_env env, napi_value exports);

}  // namespace jsx::napi
