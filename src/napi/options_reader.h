#pragma once
// Reads the `options` argument into the pipeline's options record, key by key in a fixed order.

#include <node_api.h>

#include <cstdint>

#include "pipeline/transform_options.h"
#include "syntax/base/result.h"

namespace jsx::napi {

/// What the environment keeps for reading options: the two compiled readers (see
/// options_reader.cpp) and the options of the last call read through the caching one.
struct OptionsCache {
  napi_ref plain = nullptr;
  napi_ref caching = nullptr;
  /// The readers' header cell (see options_reader.cpp): its memory, or the array holding it.
  uint32_t* header = nullptr;
  napi_ref cell = nullptr;
  /// Agrees with what the caching reader remembers, unless `stale`.
  pipeline::TransformOptions record;
  /// Set while a reading uses `record`: a call from a getter of the options reads on its own.
  bool busy = false;
  bool stale = true;
};

/// Compiles and keeps the JavaScript functions that read the plain keys in one call; without
/// them (a failure here is not fatal) every key is read with a host call of its own.
void initOptionsReader(napi_env env);

/// Every key of TransformOptions from `value` (all absent when it is undefined or null). The
/// first key that fails ends reading; its reason is extended by " on TransformOptions.<key>".
/// The options come back in `scratch` or in the environment's record, which stays valid until
/// the next reading (a caller that keeps them longer copies them).
Result<const pipeline::TransformOptions*> readTransformOptions(napi_env env, napi_value value,
                                                               pipeline::TransformOptions& scratch);

}  // namespace jsx::napi
