#include "napi/errors.h"

#include "napi/values.h"
#include "pipeline/source_position.h"

namespace jsx::napi {
namespace {

/// `loc` of a thrown error; best effort, since the error itself is already complete.
void attachLocation(napi_env env, napi_value error, std::string_view source, long offset) {
  pipeline::SourcePosition pos = pipeline::positionOf(source, static_cast<size_t>(offset));
  napi_value loc = nullptr, line = nullptr, column = nullptr;
  if (napi_create_object(env, &loc) != napi_ok) return;
  if (napi_create_uint32(env, pos.line, &line) != napi_ok) return;
  if (napi_create_uint32(env, pos.column, &column) != napi_ok) return;
  if (napi_set_named_property(env, loc, "line", line) != napi_ok) return;
  if (napi_set_named_property(env, loc, "column", column) != napi_ok) return;
  napi_set_named_property(env, error, "loc", loc);
}

}  // namespace

namespace {

/// The Error for `error`, or null when the heap is exhausted (or JavaScript threw meanwhile).
napi_value makeError(napi_env env, const TransformError& error, std::string_view source) {
  Result<napi_value> code = createString(env, errorStatusName(error.status));
  Result<napi_value> message = createString(env, errorMessage(error));
  napi_value value = nullptr;
  if (!code || !message || napi_create_error(env, *code, *message, &value) != napi_ok) return nullptr;
  if (error.offset >= 0) attachLocation(env, value, source, error.offset);
  return value;
}

/// The pending exception, cleared; null when there is none.
napi_value takePendingException(napi_env env) {
  bool pending = false;
  napi_value exception = nullptr;
  if (napi_is_exception_pending(env, &pending) != napi_ok || !pending) return nullptr;
  if (napi_get_and_clear_last_exception(env, &exception) != napi_ok) return nullptr;
  return exception;
}

}  // namespace

void throwTransformError(napi_env env, const TransformError& error, std::string_view source) {
  if (error.status == ErrorStatus::PendingException) return;
  if (napi_value exception = takePendingException(env)) {
    napi_throw(env, exception);
    return;
  }
  if (napi_value value = makeError(env, error, source)) {
    napi_throw(env, value);
    return;
  }
  // Only an exhausted heap gets here; a plain error still tells the caller the call failed.
  napi_throw_error(env, errorStatusName(error.status), errorMessage(error).c_str());
}

napi_value transformErrorValue(napi_env env, const TransformError& error, std::string_view source) {
  if (napi_value exception = takePendingException(env)) return exception;
  if (napi_value value = makeError(env, error, source)) return value;
  // As above: the plain error is made by throwing it, then taken back.
  napi_throw_error(env, errorStatusName(error.status), errorMessage(error).c_str());
  return takePendingException(env);
}

}  // namespace jsx::napi
