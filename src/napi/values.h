#pragma once
// Thin, error-as-value wrappers over the Node-API calls the module makes. Each failure keeps the
// host's status; a failure caused by JavaScript that threw (a getter, a Proxy trap) becomes
// PendingException so that the exception reaches the caller untouched.

#include <node_api.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "napi/options_reader.h"
#include "syntax/base/result.h"
#include "syntax/printer/printer_buffer.h"

namespace jsx::napi {

/// The error for a failed host call: PendingException when JavaScript threw, else the status.
TransformError hostError(napi_env env, napi_status status, std::string reason);

/// Name of a value type as JavaScript's `typeof` would say it ("null" for null).
const char* typeName(napi_valuetype type);

Result<napi_valuetype> typeOf(napi_env env, napi_value value);

/// Sets up the environment's cache of property keys (once, when the module loads).
napi_status initKeyCache(napi_env env);

/// The environment's options readers and record, or null before initKeyCache succeeded.
OptionsCache* optionsCache(napi_env env);

/// Compiles `source`, a JavaScript expression whose value is a function, into `out`.
napi_status compileFunction(napi_env env, std::string_view source, napi_value* out);

/// Compiles the environment's result maker (once, after initKeyCache); without it (a failure
/// here is not fatal) results are built with host calls.
void initResultMaker(napi_env env);

/// A call's result: `{ code }`, or `{ code, map }` when `map` is not null.
Result<napi_value> makeResultObject(napi_env env, napi_value code, napi_value map);

/// The property key text as a JavaScript string (made once per environment and kept).
Result<napi_value> createKey(napi_env env, std::string_view key);

/// `object[key]`, converting `object` as the host does (a null or undefined object fails with
/// ObjectExpected).
Result<napi_value> getProperty(napi_env env, napi_value object, std::string_view key);

/// A JavaScript string as UTF-8; `type` is the value's type, for the message when it is not one.
Result<std::string> toString(napi_env env, napi_value value, napi_valuetype type);

/// A call's source text as UTF-8, in a buffer the environment keeps from one call to the next
/// (a call that arrives while it is in use gets one of its own).
class SourceText {
 public:
  /// Takes the environment's buffer, or none: `keep` false makes a text that owns its memory
  /// (for a call that outlives this one on the host's stack).
  SourceText(napi_env env, bool keep);
  ~SourceText();
  SourceText(const SourceText&) = delete;
  SourceText& operator=(const SourceText&) = delete;
  std::string_view view() const { return {buffer_.data() ? buffer_.data() : "", size_}; }

  /// Converts the JavaScript string `value` into this text.
  Status read(napi_env env, napi_value value);

 private:
  /// Where the environment keeps the buffer between calls (none for a text that owns it).
  syntax::LargeBuffer* home_ = nullptr;
  syntax::LargeBuffer buffer_;
  size_t size_ = 0;
};

/// A real boolean (no truthiness).
Result<bool> toBool(napi_env env, napi_value value, napi_valuetype type);

Result<uint32_t> arrayLength(napi_env env, napi_value array);
Result<napi_value> arrayElement(napi_env env, napi_value array, uint32_t index);

/// A JavaScript string from UTF-8 text of any length; `knownAscii` spares the scan for text
/// that cannot hold anything else.
Result<napi_value> createString(napi_env env, std::string_view text, bool knownAscii = false);

/// A JavaScript string from compiled output, as createString makes it. Large output goes to a
/// host that takes outside text without copying it: the string then owns the buffer (`text` is
/// left empty) and frees it when collected. `compiledHere` says whether the text was written on
/// this thread, whose kept memory its buffer may then join when freed; `knownAscii` as for
/// createString.
Result<napi_value> createOutputString(napi_env env, syntax::OutputText& text, bool compiledHere = true,
                                      bool knownAscii = false);

}  // namespace jsx::napi
