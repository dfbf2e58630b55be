#pragma once
// Turns a TransformError into the JavaScript exception of the call.

#include <node_api.h>

#include <string_view>

#include "syntax/base/result.h"

namespace jsx::napi {

/// Throws `error`: a pending exception (PendingException, or any already pending) propagates
/// unchanged; otherwise a new Error with `message`, `code` (the status name) and, when the error
/// has a source offset, `loc: { line, column }` computed against `source`.
void throwTransformError(napi_env env, const TransformError& error, std::string_view source);

/// The value throwTransformError would throw, for a promise to reject with: the pending
/// exception itself (cleared) when there is one, otherwise the Error it would make.
napi_value transformErrorValue(napi_env env, const TransformError& error, std::string_view source);

}  // namespace jsx::napi
