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

Result<std::string> convertString(napi_env env, const Present& p) {
  return toString(env, p.value, p.type);
}
Result<bool> convertBool(napi_env env, const Present& p) {
  return toBool(env, p.value, p.type);
}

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

/// Converts a read key into `slot`: nothing when it was undefined, otherwise converted (null included).
template <typename T, typename Convert>
Status convertInto(napi_env env, const std::optional<Present>& present, std::optional<T>& slot,
                   Convert convert) {
  if (!present) return {};
  Result<T> value = convert(env, *present);
  if (!value) return value.error();
  slot = std::move(*value);
  return {};
}

/// Reads one key into `slot` with a host lookup of its own.
template <typename T, typename Convert>
Status readKey(napi_env env, napi_value object, std::string_view key, std::optional<T>& slot,
               Convert convert) {
  Result<std::optional<Present>> present = readProperty(env, object, key);
  if (!present) return present.error();
  return convertInto(env, *present, slot, convert);
}

// The options readers: JavaScript functions that read the keys in order with ordinary
// property access (so getters, proxies and prototypes behave exactly as with a host lookup),
// where a lookup costs far less than a host call plus the making of its key. Each stops after a
// key whose value the host would reject (wrong type), and after a list key, whose conversion
// reads elements and must come before the next key is read; the host goes on from there.
//
// Both readers answer the same way: a header in the environment's header cell, and as their
// value the one value they report, or an array of them when there are several (each further
// host call would cost about as much as a lookup). The header is the bit mask of the keys with
// a value, plus the number of keys read times kReadUnit. The cell is written just before the
// reader returns, after every getter ran, so a call made from a getter cannot overwrite it.
//
// The plain reader reports the values of the keys it found defined. The caching reader answers
// against the values it saw on its previous call, whose converted form the environment keeps
// (OptionsCache::record): it reports only the keys whose value is not `===` the last one
// (undefined included), so a bundler's per-file options cost the conversion of the file name
// alone. A list key is never taken as unchanged (its elements may have changed), nor is any key
// from a stop on, since the host reads those; a true second argument makes every key count as
// changed, after a call that failed part way.
constexpr uint32_t kReadUnit = 1u << 21;
constexpr uint32_t kOptionKeys = 0
#define JSX_COUNT_OPTION(Kind, key) +1
    JSX_TRANSFORM_OPTIONS(JSX_COUNT_OPTION)
#undef JSX_COUNT_OPTION
    ;
static_assert(kOptionKeys < 32 && (uint64_t(1) << kOptionKeys) <= kReadUnit, "the header holds the key mask");
static_assert(uint64_t(kOptionKeys + 1) * kReadUnit < (uint64_t(1) << 30), "the header is a small integer");

/// The condition on `v` under which a reader stops after storing it.
constexpr const char* stopTest(const char* kind) {
  return kind[0] == 'S' && kind[6] == '\0' ? "typeof v !== \"string\""
         : kind[0] == 'B'                  ? "typeof v !== \"boolean\""
                                           : "true";
}

// What both readers share: `h` is the header cell; a reported value goes to `f` (the first) or
// the array `r` (from the second on), counted by `n`.
constexpr const char* kReport = "if (n === 0) f = v; else { if (n === 1) r = [f]; r[n] = v; } ++n; ";
constexpr const char* kAnswer = "n > 1 ? r : f";

std::string optionsReaderSource() {
  std::string js = "(function (h) {\n  return function (o) {\n    var f, r, n = 0, m = 0, v;\n";
  uint32_t index = 0;
  auto step = [&](const char* kind, const char* key) {
    std::string bit = std::to_string(uint32_t(1) << index);
    std::string header = std::to_string((index + 1) * kReadUnit);
    js += "    v = o." + std::string(key) + "; if (v !== void 0) { " + kReport + "m |= " + bit + "; if (" +
          stopTest(kind) + ") { h[0] = m + " + header + "; return " + kAnswer + "; } }\n";
    ++index;
  };
#define JSX_READER_STEP(Kind, key) step(#Kind, #key);
  JSX_TRANSFORM_OPTIONS(JSX_READER_STEP)
#undef JSX_READER_STEP
  js += "    h[0] = m + " + std::to_string(kOptionKeys * kReadUnit) + ";\n    return " + kAnswer +
        ";\n  };\n})";
  return js;
}

std::string cachingReaderSource() {
  // The last values live in closure variables s0, s1, ...; X is a value no key can hold.
  std::string declare, forgetAll;
  for (uint32_t i = 0; i < kOptionKeys; ++i) {
    declare += ", s" + std::to_string(i) + " = X";
    forgetAll += "s" + std::to_string(i) + " = ";
  }
  std::string js = "(function (h) {\n  \"use strict\";\n  var X = {}" + declare +
                   ";\n  return function (o, reset) {\n    if (reset) " + forgetAll +
                   "X;\n    var f, r, n = 0, c = 0, v;\n";
  uint32_t index = 0;
  auto step = [&](const char* kind, const char* key) {
    const std::string last = "s" + std::to_string(index);
    const std::string bit = std::to_string(uint32_t(1) << index);
    std::string forget;
    for (uint32_t i = index; i < kOptionKeys; ++i) forget += "s" + std::to_string(i) + " = ";
    js += "    v = o." + std::string(key) + ";\n    if (v !== " + last + ") {\n      " + kReport +
          "c |= " + bit + ";\n      if (v !== void 0 && " + stopTest(kind) + ") {\n        " + forget +
          "X;\n        h[0] = c + " + std::to_string((index + 1) * kReadUnit) + ";\n        return " +
          kAnswer + ";\n      }\n      " + last + " = v;\n    }\n";
    ++index;
  };
#define JSX_READER_STEP(Kind, key) step(#Kind, #key);
  JSX_TRANSFORM_OPTIONS(JSX_READER_STEP)
#undef JSX_READER_STEP
  js += "    h[0] = c + " + std::to_string(kOptionKeys * kReadUnit) + ";\n    return " + kAnswer +
        ";\n  };\n})";
  return js;
}

/// What a reader returned: values by key, for the keys it read.
class ReaderResult {
 public:
  /// From the plain reader: `mask` has the keys it found defined, each with a value.
  static ReaderResult plain(napi_value answer, uint32_t mask, uint32_t read) {
    return ReaderResult(answer, mask, read, ~uint32_t{0});
  }
  /// From the caching reader: `changed` has the keys it reports, each with a value.
  static ReaderResult cached(napi_value answer, uint32_t changed, uint32_t read) {
    return ReaderResult(answer, changed, read, changed);
  }
  bool covers(uint32_t index) const { return index < read_; }
  /// Whether the key differs from the reader's previous call (always, for the plain reader).
  bool changed(uint32_t index) const { return (changed_ >> index) & 1u; }
  /// The key's value, or nothing when the reader found it undefined. Keys are taken in order.
  Result<std::optional<Present>> take(napi_env env, uint32_t index) {
    if (!((mask_ >> index) & 1u)) return std::optional<Present>{};
    napi_value value = answer_;
    // A lone value is the answer itself; several come in an array.
    if ((mask_ & (mask_ - 1)) != 0) {
      Result<napi_value> element = arrayElement(env, answer_, next_++);
      if (!element) return element.error();
      value = *element;
    }
    Result<napi_valuetype> type = typeOf(env, value);
    if (!type) return type.error();
    if (*type == napi_undefined) return std::optional<Present>{};
    return std::optional<Present>{Present{value, *type}};
  }

 private:
  ReaderResult(napi_value answer, uint32_t mask, uint32_t read, uint32_t changed)
      : answer_(answer), mask_(mask), read_(read), changed_(changed) {}

  napi_value answer_;
  uint32_t mask_;
  uint32_t read_;
  uint32_t changed_;
  uint32_t next_ = 0;
};

/// The header the last reader wrote.
Result<uint32_t> readHeader(napi_env env, const OptionsCache& cache) {
#if defined(__wasm__)
  napi_value cell = nullptr;
  napi_status status = napi_get_reference_value(env, cache.cell, &cell);
  uint32_t header = 0;
  if (status == napi_ok) {
    Result<napi_value> value = arrayElement(env, cell, 0);
    if (!value) return value.error();
    status = napi_get_value_uint32(env, *value, &header);
  }
  if (status != napi_ok) return hostError(env, status, "Failed to read the options");
  return header;
#else
  (void)env;
  return *cache.header;
#endif
}

/// Calls the reader held by `ref` on `object` (with a true second argument when `reset`) and
/// takes its header. A getter that throws fails the call with the exception pending, as a host
/// lookup would.
Result<ReaderResult> runReader(napi_env env, OptionsCache& cache, napi_ref ref, napi_value object,
                               bool reset) {
  napi_value reader = nullptr;
  napi_value answer = nullptr;
  napi_value argv[2] = {object, nullptr};
  napi_status status = napi_get_reference_value(env, ref, &reader);
  if (status == napi_ok && reset) status = napi_get_boolean(env, true, &argv[1]);
  // The readers are strict or ignore `this`: the function itself serves as the receiver.
  if (status == napi_ok) status = napi_call_function(env, reader, reader, reset ? 2 : 1, argv, &answer);
  if (status != napi_ok) return hostError(env, status, "Failed to read the options");
  Result<uint32_t> header = readHeader(env, cache);
  if (!header) return header.error();
  const uint32_t mask = *header % kReadUnit, read = *header / kReadUnit;
  return ref == cache.caching ? ReaderResult::cached(answer, mask, read)
                              : ReaderResult::plain(answer, mask, read);
}

/// Every key into `options`: from `read` where it covers the key (only the keys it reports as
/// changed), with a host lookup of its own after that.
Status readKeys(napi_env env, napi_value value, std::optional<ReaderResult>& read,
                pipeline::TransformOptions& options) {
  uint32_t index = 0;
#define JSX_READ_OPTION(Kind, key)                                                                           \
  {                                                                                                          \
    Status status;                                                                                           \
    if (read && read->covers(index)) {                                                                       \
      if (read->changed(index)) {                                                                            \
        Result<std::optional<Present>> present = read->take(env, index);                                     \
        if (present && !*present) options.key.reset();                                                       \
        status = present ? convertInto(env, *present, options.key, convert##Kind) : Status(present.error()); \
      }                                                                                                      \
    } else {                                                                                                 \
      options.key.reset();                                                                                   \
      status = readKey(env, value, #key, options.key, convert##Kind);                                        \
    }                                                                                                        \
    if (!status) return extend(std::move(status.error()), " on TransformOptions." #key);                     \
    ++index;                                                                                                 \
  }
  JSX_TRANSFORM_OPTIONS(JSX_READ_OPTION)
#undef JSX_READ_OPTION
  return {};
}

/// Marks the environment's record as in use for one reading; a call made meanwhile (from a
/// getter of the options) reads into its own record.
class CacheUse {
 public:
  explicit CacheUse(OptionsCache* cache) : cache_(cache && cache->caching && !cache->busy ? cache : nullptr) {
    if (cache_) cache_->busy = true;
  }
  ~CacheUse() {
    if (cache_) cache_->busy = false;
  }
  CacheUse(const CacheUse&) = delete;
  CacheUse& operator=(const CacheUse&) = delete;
  OptionsCache* get() const { return cache_; }

 private:
  OptionsCache* cache_;
};

}  // namespace

namespace {

/// The reader made by the factory `source` over the header cell, kept by reference in `ref`;
/// false when anything fails.
bool compileReader(napi_env env, const std::string& source, napi_value cell, napi_ref& ref) {
  napi_value factory = nullptr;
  napi_value reader = nullptr;
  napi_valuetype type = napi_undefined;
  return compileFunction(env, source, &factory) == napi_ok &&
         napi_call_function(env, factory, factory, 1, &cell, &reader) == napi_ok &&
         napi_typeof(env, reader, &type) == napi_ok && type == napi_function &&
         napi_create_reference(env, reader, 1, &ref) == napi_ok;
}

/// The header cell: a one-element Uint32Array read in place, or where the host's memory cannot
/// back the module's (WebAssembly) a one-element array held by reference.
bool makeHeaderCell(napi_env env, OptionsCache& cache, napi_value& cell) {
#if defined(__wasm__)
  napi_value zero = nullptr;
  return napi_create_array_with_length(env, 1, &cell) == napi_ok &&
         napi_create_uint32(env, 0, &zero) == napi_ok && napi_set_element(env, cell, 0, zero) == napi_ok &&
         napi_create_reference(env, cell, 1, &cache.cell) == napi_ok;
#else
  void* data = nullptr;
  napi_value buffer = nullptr;
  if (napi_create_arraybuffer(env, sizeof(uint32_t), &data, &buffer) != napi_ok ||
      napi_create_typedarray(env, napi_uint32_array, 1, buffer, 0, &cell) != napi_ok)
    return false;
  // The buffer stays alive and in place for as long as the readers that hold its view.
  cache.header = static_cast<uint32_t*>(data);
  return true;
#endif
}

}  // namespace

void initOptionsReader(napi_env env) {
  OptionsCache* cache = optionsCache(env);
  napi_value cell = nullptr;
  // Without the readers every key takes its own host lookup; loading goes on.
  if (cache && makeHeaderCell(env, *cache, cell) &&
      compileReader(env, optionsReaderSource(), cell, cache->plain))
    compileReader(env, cachingReaderSource(), cell, cache->caching);
  bool pending = false;
  napi_value ignored = nullptr;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending)
    napi_get_and_clear_last_exception(env, &ignored);
}

Result<const pipeline::TransformOptions*> readTransformOptions(napi_env env, napi_value value,
                                                               pipeline::TransformOptions& scratch) {
  Result<napi_valuetype> type = typeOf(env, value);
  if (!type) return type.error();
  if (*type == napi_undefined || *type == napi_null) return &scratch;

  // A primitive is left to the host lookups: JavaScript would hand a getter the primitive
  // itself as `this`, the host its object wrapper.
  OptionsCache* cache = optionsCache(env);
  if (*type != napi_object && *type != napi_function) cache = nullptr;
  CacheUse use(cache);
  std::optional<ReaderResult> read;
  if (OptionsCache* record = use.get()) {
    Result<ReaderResult> ran = runReader(env, *record, record->caching, value, record->stale);
    // Until a reading completes, the reader's memory and the record may disagree.
    record->stale = true;
    if (!ran) return ran.error();
    read = *ran;
    Status status = readKeys(env, value, read, record->record);
    if (!status) return status.error();
    record->stale = false;
    return &record->record;
  }
  if (cache && cache->plain) {
    Result<ReaderResult> ran = runReader(env, *cache, cache->plain, value, false);
    if (!ran) return ran.error();
    read = *ran;
  }
  Status status = readKeys(env, value, read, scratch);
  if (!status) return status.error();
  return &scratch;
}

}  // namespace jsx::napi
