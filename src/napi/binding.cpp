#include "napi/binding.h"

#include <exception>
#include <new>
#include <string>

#include "napi/errors.h"
#include "napi/options_reader.h"
#include "napi/values.h"
#include "pipeline/pipeline.h"

namespace jsx::napi {
namespace {

Result<napi_value> buildResult(napi_env env, pipeline::TransformResult& result) {
  napi_value object = nullptr;
  napi_status status = napi_create_object(env, &object);
  if (status != napi_ok) return hostError(env, status, "Failed to create object");

  Result<napi_value> code = createOutputString(env, result.code);
  if (!code) return code.error();
  // Named by cached keys: a descriptor named by text would internalize the name on every call.
  Result<napi_value> codeKey = createKey(env, "code");
  if (!codeKey) return codeKey.error();
  Result<napi_value> mapKey = createKey(env, "map");
  if (!mapKey) return mapKey.error();
  constexpr auto kPlain =
      static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable);
  napi_property_descriptor descriptors[2] = {
      {nullptr, *codeKey, nullptr, nullptr, nullptr, *code, kPlain, nullptr},
      {nullptr, *mapKey, nullptr, nullptr, nullptr, nullptr, kPlain, nullptr},
  };
  size_t count = 1;
  if (result.map) {
    Result<napi_value> map = createOutputString(env, *result.map);
    if (!map) return map.error();
    descriptors[1].value = *map;
    count = 2;
  }
  status = napi_define_properties(env, object, count, descriptors);
  if (status != napi_ok) return hostError(env, status, "Failed to define properties");
  return object;
}

/// transform(code, options): the whole call, with every failure as a value until the end.
Result<napi_value> transformCall(napi_env env, napi_callback_info info, std::string& source) {
  size_t argc = 2;
  napi_value argv[2] = {nullptr, nullptr};
  napi_status status = napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) return hostError(env, status, "Failed to get the call's arguments");
  // Missing arguments read as undefined; extras are ignored.
  for (size_t i = argc; i < 2; ++i) napi_get_undefined(env, &argv[i]);

  Result<napi_valuetype> codeType = typeOf(env, argv[0]);
  if (!codeType) return codeType.error();
  Result<std::string> code = toString(env, argv[0], *codeType);
  if (!code) return code.error();
  source = std::move(*code);

  pipeline::TransformOptions scratch;
  Result<const pipeline::TransformOptions*> options = readTransformOptions(env, argv[1], scratch);
  if (!options) return options.error();

  Result<pipeline::TransformResult> result = pipeline::transform(source, **options);
  if (!result) return result.error();
  return buildResult(env, *result);
}

napi_value transformCallback(napi_env env, napi_callback_info info) {
  std::string source;
  TransformError failure;
  // No C++ exception may unwind into the host; the compiler raises none itself, so only an
  // allocation failure can get here.
  try {
    Result<napi_value> value = transformCall(env, info, source);
    if (value) return *value;
    failure = std::move(value.error());
  } catch (const std::bad_alloc&) {
    failure = genericFailure("Out of memory while compiling");
  } catch (const std::exception& e) {
    failure = genericFailure(std::string("Internal error: ") + e.what());
  }
  throwTransformError(env, failure, source);
  return nullptr;
}

}  // namespace

napi_value registerModule(napi_env env, napi_value exports) {
  napi_value fn = nullptr;
  napi_status cache = initKeyCache(env);
  if (cache == napi_ok) initOptionsReader(env);
  if (cache != napi_ok ||
      napi_create_function(env, "transform", 9, transformCallback, nullptr, &fn) != napi_ok ||
      napi_set_named_property(env, exports, "transform", fn) != napi_ok) {
    bool pending = false;
    if (napi_is_exception_pending(env, &pending) != napi_ok || !pending) {
      napi_throw_error(env, "GenericFailure", "Failed to register function `transform`");
    }
    return nullptr;
  }
  return exports;
}

}  // namespace jsx::napi
