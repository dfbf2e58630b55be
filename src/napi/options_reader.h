#pragma once
// Reads the `options` argument into the pipeline's options record, key by key in a fixed order.

#include <node_api.h>

#include "pipeline/transform_options.h"
#include "syntax/base/result.h"

namespace jsx::napi {

/// Compiles and keeps the JavaScript function that reads the plain keys in one call; without it
/// (a failure here is not fatal) every key is read with a host call of its own.
void initOptionsReader(napi_env env);

/// Every key of TransformOptions from `value` (nothing when it is undefined or null). The first
/// key that fails ends reading; its reason is extended by " on TransformOptions.<key>".
Result<pipeline::TransformOptions> readTransformOptions(napi_env env, napi_value value);

}  // namespace jsx::napi
