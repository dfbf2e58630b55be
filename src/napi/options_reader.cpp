#include "napi/options_reader.h"

#include <optional>
#include <string>
#include <vector>

#include "napi/values.h"

namespace jsx::napi {
namespace {

using pipeline::RendererOption;

/// A property read: the value, or nothing when the property's type is undefined.
struct Present {
  napi_value value = nullptr;
  napi_valuetype type = napi_undefined;
};

Result<std::optional<Present>> readProperty(napi_env env, napi_value object, std::string_view key) {
  Result<napi_value> value = getProperty(env, object, key);
  if (!value) return value.error();
  Result<napi_valuetype> type = typeOf(env, *value);
  if (!type) return type.error();
  if (*type == napi_undefined) return std::optional<Present>{};
  return std::optional<Present>{Present{*value, *type}};
}

Result<std::string> convertString(napi_env env, const Present& p) { return toString(env, p.value, p.type); }
Result<bool> convertBool(napi_env env, const Present& p) { return toBool(env, p.value, p.type); }

/// Every element of the array `p` through `convert(env, element)`, in order; the first failure ends it.
template <typename T, typename Convert>
Result<std::vector<T>> convertList(napi_env env, const Present& p, Convert convert) {
  Result<uint32_t> length = arrayLength(env, p.value);
  if (!length) return length.error();
  std::vector<T> out;
  out.reserve(*length);
  for (uint32_t i = 0; i < *length; ++i) {
    Result<napi_value> element = arrayElement(env, p.value, i);
    if (!element) return element.error();
    Result<T> value = convert(env, *element);
    if (!value) return value.error();
    out.push_back(std::move(*value));
  }
  return out;
}

Result<std::string> convertElementString(napi_env env, napi_value element) {
  Result<napi_valuetype> type = typeOf(env, element);
  if (!type) return type.error();
  return toString(env, element, *type);
}

Result<std::vector<std::string>> convertStringList(napi_env env, const Present& p) {
  return convertList<std::string>(env, p, convertElementString);
}

/// The error with a key suffix appended to its reason; the status is kept.
TransformError extend(TransformError error, const char* suffix) {
  error.reason += suffix;
  return error;
}

TransformError missingField(const char* name) {
  return TransformError{ErrorStatus::InvalidArg, std::string("Missing field `") + name + "`"};
}

/// One renderer entry; its reasons carry " on RendererOption.<key>" (missing fields do not).
Result<RendererOption> readRenderer(napi_env env, napi_value entry) {
  RendererOption renderer;

  Result<std::optional<Present>> name = readProperty(env, entry, "name");
  if (!name) return extend(name.error(), " on RendererOption.name");
  if (!*name) return missingField("name");
  Result<std::string> nameText = convertString(env, **name);
  if (!nameText) return extend(nameText.error(), " on RendererOption.name");
  renderer.name = std::move(*nameText);

  Result<std::optional<Present>> moduleName = readProperty(env, entry, "moduleName");
  if (!moduleName) return extend(moduleName.error(), " on RendererOption.moduleName");
  if (*moduleName) {
    Result<std::string> text = convertString(env, **moduleName);
    if (!text) return extend(text.error(), " on RendererOption.moduleName");
    renderer.moduleName = std::move(*text);
  }

  Result<std::optional<Present>> elements = readProperty(env, entry, "elements");
  if (!elements) return extend(elements.error(), " on RendererOption.elements");
  if (!*elements) return missingField("elements");
  Result<std::vector<std::string>> list = convertStringList(env, **elements);
  if (!list) return extend(list.error(), " on RendererOption.elements");
  renderer.elements = std::move(*list);
  return renderer;
}

Result<std::vector<RendererOption>> convertRendererList(napi_env env, const Present& p) {
  return convertList<RendererOption>(env, p, readRenderer);
}

/// Reads one key into `slot`: absent when undefined, otherwise converted (null included).
template <typename T, typename Convert>
Status readKey(napi_env env, napi_value object, std::string_view key, std::optional<T>& slot, Convert convert) {
  Result<std::optional<Present>> present = readProperty(env, object, key);
  if (!present) return present.error();
  if (!*present) return {};
  Result<T> value = convert(env, **present);
  if (!value) return value.error();
  slot = std::move(*value);
  return {};
}

}  // namespace

Result<pipeline::TransformOptions> readTransformOptions(napi_env env, napi_value value) {
  pipeline::TransformOptions options;
  Result<napi_valuetype> type = typeOf(env, value);
  if (!type) return type.error();
  if (*type == napi_undefined || *type == napi_null) return options;

#define JSX_READ_OPTION(Kind, key)                                                        \
  if (Status status = readKey(env, value, #key, options.key, convert##Kind); !status) {   \
    return extend(std::move(status.error()), " on TransformOptions." #key);              \
  }
  JSX_TRANSFORM_OPTIONS(JSX_READ_OPTION)
#undef JSX_READ_OPTION
  return options;
}

}  // namespace jsx::napi
