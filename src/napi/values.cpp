#include "napi/values.h"

#if defined(_WIN32)
#include <windows.h>
#elif !defined(__wasm__)
#include <dlfcn.h>
#endif

#include <atomic>
#include <map>
#include <memory>

// The WebAssembly module runs on one thread, links no libraries at run time, and its memory
// cannot back a host string: there the optional host functions below are never looked up and
// every string is copied.
#if !defined(__wasm__)
#include <thread>
#endif

#include "napi/utf.h"
#include "syntax/base/arena.h"

namespace jsx::napi {

/// The compiler's name for a Node-API status (one entry per status the headers define).
ErrorStatus statusOf(napi_status status) {
  switch (status) {
#define JSX_NAPI_STATUS(Name, Code) \
  case Code:                        \
    return ErrorStatus::Name;
    JSX_NAPI_STATUS(Ok, napi_ok)
    JSX_NAPI_STATUS(InvalidArg, napi_invalid_arg)
    JSX_NAPI_STATUS(ObjectExpected, napi_object_expected)
    JSX_NAPI_STATUS(StringExpected, napi_string_expected)
    JSX_NAPI_STATUS(NameExpected, napi_name_expected)
    JSX_NAPI_STATUS(FunctionExpected, napi_function_expected)
    JSX_NAPI_STATUS(NumberExpected, napi_number_expected)
    JSX_NAPI_STATUS(BooleanExpected, napi_boolean_expected)
    JSX_NAPI_STATUS(ArrayExpected, napi_array_expected)
    JSX_NAPI_STATUS(GenericFailure, napi_generic_failure)
    JSX_NAPI_STATUS(PendingException, napi_pending_exception)
    JSX_NAPI_STATUS(Cancelled, napi_cancelled)
    JSX_NAPI_STATUS(EscapeCalledTwice, napi_escape_called_twice)
    JSX_NAPI_STATUS(HandleScopeMismatch, napi_handle_scope_mismatch)
    JSX_NAPI_STATUS(CallbackScopeMismatch, napi_callback_scope_mismatch)
    JSX_NAPI_STATUS(QueueFull, napi_queue_full)
    JSX_NAPI_STATUS(Closing, napi_closing)
    JSX_NAPI_STATUS(BigintExpected, napi_bigint_expected)
    JSX_NAPI_STATUS(DateExpected, napi_date_expected)
    JSX_NAPI_STATUS(ArrayBufferExpected, napi_arraybuffer_expected)
    JSX_NAPI_STATUS(DetachableArraybufferExpected, napi_detachable_arraybuffer_expected)
    JSX_NAPI_STATUS(WouldDeadlock, napi_would_deadlock)
    JSX_NAPI_STATUS(NoExternalBuffersAllowed, napi_no_external_buffers_allowed)
#undef JSX_NAPI_STATUS
    default:
      return ErrorStatus::Unknown;
  }
}

TransformError hostError(napi_env env, napi_status status, std::string reason) {
  bool pending = false;
  if (status == napi_pending_exception || (napi_is_exception_pending(env, &pending) == napi_ok && pending)) {
    return TransformError{ErrorStatus::PendingException, std::move(reason)};
  }
  return TransformError{statusOf(status), std::move(reason)};
}

const char* typeName(napi_valuetype type) {
  switch (type) {
    case napi_undefined:
      return "undefined";
    case napi_null:
      return "null";
    case napi_boolean:
      return "boolean";
    case napi_number:
      return "number";
    case napi_string:
      return "string";
    case napi_symbol:
      return "symbol";
    case napi_object:
      return "object";
    case napi_function:
      return "function";
    case napi_external:
      return "external";
    case napi_bigint:
      return "bigint";
  }
  return "unknown";
}

Result<napi_valuetype> typeOf(napi_env env, napi_value value) {
  napi_valuetype type = napi_undefined;
  napi_status status = napi_typeof(env, value, &type);
  if (status != napi_ok) return hostError(env, status, "Failed to get the type of a value");
  return type;
}

namespace {

using CreatePropertyKey = napi_status (*)(napi_env, const char*, size_t, napi_value*);
using CreateExternalLatin1 = napi_status (*)(napi_env, char*, size_t, napi_finalize, void*, napi_value*,
                                             bool*);
using CreateExternalUtf16 = napi_status (*)(napi_env, char16_t*, size_t, napi_finalize, void*, napi_value*,
                                            bool*);

/// What one environment keeps between calls: property keys (every call reads the same twenty
/// option names) and a UTF-16 buffer for string conversions. A host with an internalized-key
/// constructor makes each key on demand; elsewhere the keys are made once and live in one array
/// held by a reference, since hosts before Node-API 10 refuse references to strings.
struct KeyCache {
  std::map<std::string, uint32_t, std::less<>> slots;
  napi_ref holder = nullptr;
  /// The option readers and the last call's options (see options_reader).
  OptionsCache options;
  /// The function that makes a call's result object (see makeResultObject).
  napi_ref resultMaker = nullptr;
  /// The host's internalized-key constructor, when it has one.
  CreatePropertyKey createPropertyKey = nullptr;
  /// The host's constructors of strings over outside text, when it has them.
  CreateExternalLatin1 createExternalLatin1 = nullptr;
  CreateExternalUtf16 createExternalUtf16 = nullptr;
  /// Bytes of handed-over buffers freed since the host was last told. Collection frees them,
  /// when no host call may be made; the next call reports them. Shared with the buffers, since
  /// the environment may end before its strings are collected.
  std::shared_ptr<std::atomic<int64_t>> freedBytes = std::make_shared<std::atomic<int64_t>>(0);
  syntax::LargeBuffer units;
  /// The source text of the call in progress, between calls.
  syntax::LargeBuffer source;
};

void finalizeKeyCache(napi_env env, void* data, void*) {
  std::unique_ptr<KeyCache> cache(static_cast<KeyCache*>(data));
  if (cache->holder) napi_delete_reference(env, cache->holder);
  if (cache->options.plain) napi_delete_reference(env, cache->options.plain);
  if (cache->options.caching) napi_delete_reference(env, cache->options.caching);
  if (cache->options.cell) napi_delete_reference(env, cache->options.cell);
  if (cache->resultMaker) napi_delete_reference(env, cache->resultMaker);
}

KeyCache* instanceOf(napi_env env) {
  void* data = nullptr;
  return napi_get_instance_data(env, &data) == napi_ok ? static_cast<KeyCache*>(data) : nullptr;
}

/// Strings of fewer units than this are read through a buffer on the stack.
[[maybe_unused]] constexpr size_t kShortUnits = 256;

/// Buffers of this many units or fewer are kept for the next call; larger ones are freed.
constexpr size_t kKeptUnits = size_t{1} << 22;

/// The environment's UTF-16 buffer, taken for one conversion and given back after it. A call
/// that somehow arrives meanwhile finds it taken and works in a buffer of its own.
class UnitLease {
 public:
  UnitLease(KeyCache* owner, size_t count) : owner_(owner) {
    if (owner_) buffer_ = std::move(owner_->units);
    // Never zero-filled: every conversion writes the units it reads. A large one is mapped
    // with huge pages, so its fresh memory costs a few faults.
    if (buffer_.capacity() < count * sizeof(char16_t))
      buffer_ = syntax::LargeBuffer(count * sizeof(char16_t));
  }
  ~UnitLease() {
    if (owner_ && buffer_.capacity() <= kKeptUnits * sizeof(char16_t)) owner_->units = std::move(buffer_);
  }
  UnitLease(const UnitLease&) = delete;
  UnitLease& operator=(const UnitLease&) = delete;
  char16_t* data() { return reinterpret_cast<char16_t*>(buffer_.data()); }

 private:
  KeyCache* owner_;
  syntax::LargeBuffer buffer_;
};

#if !defined(__wasm__)
// A Node-API function of the host, or null where the host is too old to have it. On Windows the
// functions are exported by the executable that loaded us.
template <typename Fn>
Fn hostFunction(const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(nullptr), name)));
#else
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
#endif
}
#endif

}  // namespace

napi_status initKeyCache(napi_env env) {
  auto cache = std::make_unique<KeyCache>();
  // Looked up at run time: hosts older than Node-API 10 lack it, and a direct reference would
  // fail to resolve there.
#if !defined(__wasm__)
  cache->createPropertyKey = hostFunction<CreatePropertyKey>("node_api_create_property_key_latin1");
  cache->createExternalLatin1 = hostFunction<CreateExternalLatin1>("node_api_create_external_string_latin1");
  cache->createExternalUtf16 = hostFunction<CreateExternalUtf16>("node_api_create_external_string_utf16");
#endif
  napi_value holder = nullptr;
  napi_status status = napi_create_array(env, &holder);
  if (status == napi_ok) status = napi_create_reference(env, holder, 1, &cache->holder);
  if (status == napi_ok) status = napi_set_instance_data(env, cache.get(), finalizeKeyCache, nullptr);
  if (status == napi_ok) {
    cache.release();
  } else if (cache->holder) {
    napi_delete_reference(env, cache->holder);
  }
  return status;
}

napi_status compileFunction(napi_env env, std::string_view source, napi_value* out) {
  napi_value script = nullptr;
  napi_valuetype type = napi_undefined;
  napi_status status = napi_create_string_utf8(env, source.data(), source.size(), &script);
  if (status == napi_ok) status = napi_run_script(env, script, out);
  if (status == napi_ok) status = napi_typeof(env, *out, &type);
  if (status == napi_ok && type != napi_function) status = napi_function_expected;
  return status;
}

void initResultMaker(napi_env env) {
  KeyCache* cache = instanceOf(env);
  napi_value maker = nullptr;
  // An object literal is built from a template the engine keeps, where defining the two
  // properties through the host walks its property machinery for each.
  if (cache &&
      compileFunction(env, "(function (code, map) { return map === void 0 ? { code } : { code, map }; })",
                      &maker) == napi_ok)
    napi_create_reference(env, maker, 1, &cache->resultMaker);
  bool pending = false;
  napi_value ignored = nullptr;
  if (napi_is_exception_pending(env, &pending) == napi_ok && pending)
    napi_get_and_clear_last_exception(env, &ignored);
}

Result<napi_value> makeResultObject(napi_env env, napi_value code, napi_value map) {
  KeyCache* cache = instanceOf(env);
  napi_value maker = nullptr;
  napi_value out = nullptr;
  napi_status status = napi_ok;
  if (cache && cache->resultMaker && napi_get_reference_value(env, cache->resultMaker, &maker) == napi_ok &&
      maker) {
    napi_value argv[2] = {code, map};
    // The maker ignores `this`: itself serves as the receiver.
    status = napi_call_function(env, maker, maker, map ? 2 : 1, argv, &out);
    if (status != napi_ok) return hostError(env, status, "Failed to create object");
    return out;
  }
  status = napi_create_object(env, &out);
  if (status != napi_ok) return hostError(env, status, "Failed to create object");
  // Named by cached keys: a descriptor named by text would internalize the name on every call.
  Result<napi_value> codeKey = createKey(env, "code");
  if (!codeKey) return codeKey.error();
  Result<napi_value> mapKey = createKey(env, "map");
  if (!mapKey) return mapKey.error();
  constexpr auto kPlain =
      static_cast<napi_property_attributes>(napi_writable | napi_enumerable | napi_configurable);
  napi_property_descriptor descriptors[2] = {
      {nullptr, *codeKey, nullptr, nullptr, nullptr, code, kPlain, nullptr},
      {nullptr, *mapKey, nullptr, nullptr, nullptr, map, kPlain, nullptr},
  };
  status = napi_define_properties(env, out, map ? 2 : 1, descriptors);
  if (status != napi_ok) return hostError(env, status, "Failed to define properties");
  return out;
}

OptionsCache* optionsCache(napi_env env) {
  KeyCache* cache = instanceOf(env);
  return cache ? &cache->options : nullptr;
}

Result<napi_value> createKey(napi_env env, std::string_view key) {
  KeyCache* cache = instanceOf(env);
  napi_value out = nullptr;
  if (cache && cache->createPropertyKey) {
    // Internalizing the name finds the host's existing key by hash, which costs less than
    // fetching a held key back out of the array.
    napi_status status = cache->createPropertyKey(env, key.data(), key.size(), &out);
    if (status != napi_ok)
      return hostError(env, status, "Failed to create property key with `" + std::string(key) + "`");
    return out;
  }
  napi_value holder = nullptr;
  if (cache && (napi_get_reference_value(env, cache->holder, &holder) != napi_ok || !holder))
    holder = nullptr;
  if (holder) {
    auto found = cache->slots.find(key);
    if (found != cache->slots.end() && napi_get_element(env, holder, found->second, &out) == napi_ok && out)
      return out;
  }
  // Option names are ASCII, so their one-byte form is exact.
  napi_status status = napi_create_string_utf8(env, key.data(), key.size(), &out);
  if (status != napi_ok)
    return hostError(env, status, "Failed to create property key with `" + std::string(key) + "`");
  if (holder) {
    auto slot = static_cast<uint32_t>(cache->slots.size());
    if (napi_set_element(env, holder, slot, out) == napi_ok) cache->slots.emplace(std::string(key), slot);
  }
  return out;
}

Result<napi_value> getProperty(napi_env env, napi_value object, std::string_view key) {
  Result<napi_value> k = createKey(env, key);
  if (!k) return k.error();
  napi_value out = nullptr;
  napi_status status = napi_get_property(env, object, *k, &out);
  if (status == napi_ok) return out;
  std::string reason = "Failed to get property with field `" + std::string(key) + "`";
  napi_valuetype type = napi_object;
  if (status == napi_object_expected ||
      (status == napi_pending_exception && napi_typeof(env, object, &type) == napi_ok &&
       (type == napi_null || type == napi_undefined))) {
    // The host could not view null or undefined as an object and left its own TypeError
    // pending (emnapi says only that an exception is pending); no user code ran, so the lookup
    // failure itself is the error to report.
    bool pending = false;
    napi_value ignored = nullptr;
    if (napi_is_exception_pending(env, &pending) == napi_ok && pending)
      napi_get_and_clear_last_exception(env, &ignored);
    return TransformError{ErrorStatus::ObjectExpected, std::move(reason)};
  }
  return hostError(env, status, std::move(reason));
}

Result<std::string> toString(napi_env env, napi_value value, napi_valuetype type) {
#if defined(__wasm__)
  // The module's loader writes UTF-8 with the engine's own encoder (lone surrogates become
  // U+FFFD, as below); a conversion here would first need the text copied in as UTF-16.
  size_t bytes = 0;
  napi_status status = napi_get_value_string_utf8(env, value, nullptr, 0, &bytes);
  if (status == napi_ok) {
    std::string text(bytes, '\0');
    size_t copied = 0;
    // Room for the terminator the host always writes: the string's own.
    status = napi_get_value_string_utf8(env, value, text.data(), bytes + 1, &copied);
    if (status == napi_ok) {
      text.resize(copied);
      return text;
    }
  }
#else
  // The host copies its text out as UTF-16 (a plain widening for one-byte strings), and the
  // conversion to UTF-8 here narrows ASCII sixteen units at a time; the host's own UTF-8 writer
  // goes one character at a time.
  // Option values (file and module names) are short: those take one host call, into a buffer
  // on the stack; one that fills it is measured and read again.
  char16_t shortUnits[kShortUnits];
  size_t copied = 0;
  napi_status status = napi_get_value_string_utf16(env, value, shortUnits, kShortUnits, &copied);
  if (status == napi_ok && copied + 1 < kShortUnits) {
    std::string text;
    utf16ToUtf8(shortUnits, copied, text);
    return text;
  }
  size_t units = 0;
  if (status == napi_ok) status = napi_get_value_string_utf16(env, value, nullptr, 0, &units);
  if (status == napi_ok) {
    // Room for the terminator the host always writes.
    UnitLease buffer(instanceOf(env), units + 1);
    status = napi_get_value_string_utf16(env, value, buffer.data(), units + 1, &copied);
    if (status == napi_ok) {
      std::string text;
      utf16ToUtf8(buffer.data(), copied, text);
      return text;
    }
  }
#endif
  return hostError(
      env, status,
      std::string("Failed to convert a JavaScript value of type `") + typeName(type) + "` into a string");
}

SourceText::SourceText(napi_env env, bool keep) {
  KeyCache* cache = keep ? instanceOf(env) : nullptr;
  if (cache) {
    home_ = &cache->source;
    buffer_ = std::move(*home_);
  }
}

SourceText::~SourceText() {
  if (home_ && buffer_.capacity() <= kKeptUnits * sizeof(char16_t)) *home_ = std::move(buffer_);
}

Status SourceText::read(napi_env env, napi_value value) {
  // As toString, into the kept buffer: no zero-fill, no allocation once it is big enough.
#if defined(__wasm__)
  // UTF-8 straight from the loader's encoder, as in toString.
  size_t bytes = 0;
  napi_status status = napi_get_value_string_utf8(env, value, nullptr, 0, &bytes);
  if (status == napi_ok) {
    // Room for the terminator the host always writes.
    buffer_.reserve(bytes + 1);
    size_t copied = 0;
    status = napi_get_value_string_utf8(env, value, buffer_.data(), bytes + 1, &copied);
    if (status == napi_ok) {
      size_ = copied;
      return {};
    }
  }
#else
  size_t units = 0;
  napi_status status = napi_get_value_string_utf16(env, value, nullptr, 0, &units);
  if (status == napi_ok) {
    UnitLease buffer(instanceOf(env), units + 1);
    size_t copied = 0;
    status = napi_get_value_string_utf16(env, value, buffer.data(), units + 1, &copied);
    if (status == napi_ok) {
      size_ = utf16ToUtf8(buffer.data(), copied, buffer_);
      return {};
    }
  }
#endif
  // The type is needed only to name it in the message.
  Result<napi_valuetype> type = typeOf(env, value);
  if (!type) return type.error();
  return hostError(
      env, status,
      std::string("Failed to convert a JavaScript value of type `") + typeName(*type) + "` into a string");
}

Result<bool> toBool(napi_env env, napi_value value, napi_valuetype type) {
  bool out = false;
  napi_status status = napi_get_value_bool(env, value, &out);
  if (status != napi_ok) {
    return hostError(
        env, status,
        std::string("Failed to convert a JavaScript value of type `") + typeName(type) + "` into a boolean");
  }
  return out;
}

Result<uint32_t> arrayLength(napi_env env, napi_value array) {
  uint32_t length = 0;
  napi_status status = napi_get_array_length(env, array, &length);
  if (status != napi_ok) return hostError(env, status, "Failed to get Array length");
  return length;
}

Result<napi_value> arrayElement(napi_env env, napi_value array, uint32_t index) {
  napi_value out = nullptr;
  napi_status status = napi_get_element(env, array, index, &out);
  if (status != napi_ok)
    return hostError(env, status, "Failed to get element with index `" + std::to_string(index) + "`");
  return out;
}

Result<napi_value> createString(napi_env env, std::string_view text, bool knownAscii) {
  napi_value out = nullptr;
  napi_status status = napi_ok;
#if defined(__wasm__)
  // emnapi decodes UTF-8 with the engine's TextDecoder in one pass; its one-byte and UTF-16
  // constructors build the string a character at a time (and the one-byte one stops at NUL).
  (void)knownAscii;
  status = napi_create_string_utf8(env, text.data(), text.size(), &out);
#else
  if (knownAscii || isAscii(text)) {
    // ASCII text (nearly all compiled code) is copied as one-byte text without UTF-8 decoding.
    status = napi_create_string_latin1(env, text.data(), text.size(), &out);
  } else {
    // Decoded here with ASCII runs taken eight bytes at a time; the host's decoder goes one
    // byte at a time. Malformed text is left to the host, whose replacements are the reference.
    UnitLease buffer(instanceOf(env), text.size());
    size_t units = utf8ToUtf16(text, buffer.data());
    status = units != std::string_view::npos ? napi_create_string_utf16(env, buffer.data(), units, &out)
                                             : napi_create_string_utf8(env, text.data(), text.size(), &out);
  }
#endif
  if (status != napi_ok) return hostError(env, status, "Failed to create a string");
  return out;
}

namespace {

/// A host string of this many bytes of characters or more is handed over rather than copied.
/// The host keeps a string of more than 128 KiB, its header included, in a space of its own,
/// mapped and unmapped per string: copying into it cost about ten times a hand-over, while
/// below it a copy costs a little less than the bookkeeping of an outside string.
constexpr size_t kHandOverBytes = (size_t{128} << 10) - 64;
/// Far below the host's longest string, so a hand-over can only fail on bad arguments, which
/// the host rejects before it takes the buffer.
constexpr size_t kHandOverLimit = size_t{1} << 28;

#if defined(__wasm__)
using ThreadId = int;
ThreadId currentThread() {
  return 0;
}
#else
using ThreadId = std::thread::id;
ThreadId currentThread() {
  return std::this_thread::get_id();
}
#endif

/// A buffer a string owns, with what its release must report.
struct HandedOver {
  syntax::LargeBuffer buffer;
  std::shared_ptr<std::atomic<int64_t>> freedBytes;
  /// The thread that compiled into it: released there, its memory may serve that thread's
  /// next call (no thread, when it was compiled elsewhere than where its string was made).
  ThreadId owner;
  /// Counted as the host's outside memory, so its release must be reported.
  bool counted = false;
};

/// Frees a handed-over buffer once the host has collected its string (or has copied it). This
/// may run during a collection, so it makes no host call.
void releaseHandedOver(napi_env, void*, void* hint) {
  std::unique_ptr<HandedOver> owned(static_cast<HandedOver*>(hint));
  if (owned->counted) {
    owned->freedBytes->fetch_add(static_cast<int64_t>(owned->buffer.capacity()), std::memory_order_relaxed);
  }
  if (currentThread() != owned->owner) owned->buffer.releaseToSystem();
}

/// Hands `buffer` (holding `count` characters) to `create`; the host owns it from then on.
template <typename Create, typename Char>
Result<napi_value> handOver(napi_env env, KeyCache& cache, Create create, syntax::LargeBuffer buffer,
                            size_t count, ThreadId owner) {
  // Buffers freed since the last call leave the host's count of outside memory.
  if (int64_t freed = cache.freedBytes->exchange(0, std::memory_order_relaxed)) {
    int64_t total = 0;
    napi_adjust_external_memory(env, -freed, &total);
  }
  const auto bytes = static_cast<int64_t>(buffer.capacity());
  auto owned = std::make_unique<HandedOver>(HandedOver{std::move(buffer), cache.freedBytes, owner, false});
  Char* data = reinterpret_cast<Char*>(owned->buffer.data());
  napi_value out = nullptr;
  bool copied = false;
  napi_status status = create(env, data, count, releaseHandedOver, owned.get(), &out, &copied);
  // Taken, or copied and already released: either way the host has it. On failure it may or
  // may not have taken it, so the buffer is left alone rather than risk freeing it twice.
  HandedOver* held = owned.release();
  if (status != napi_ok) return hostError(env, status, "Failed to create a string");
  if (!copied) {
    // The host does not count outside text towards its collection limits by itself: without
    // this, a loop of large calls would hold every result until something else collects. No
    // collection can free the string before this call returns, so `held` is still there.
    held->counted = true;
    int64_t total = 0;
    napi_adjust_external_memory(env, bytes, &total);
  }
  return out;
}

}  // namespace

Result<napi_value> createOutputString(napi_env env, syntax::OutputText& text, bool compiledHere,
                                      bool knownAscii) {
  KeyCache* cache = instanceOf(env);
  const ThreadId owner = compiledHere ? currentThread() : ThreadId{};
  const size_t n = text.size();
  // Never more UTF-16 units than bytes: below half the size no form of the text is large.
  if (!cache || n * sizeof(char16_t) < kHandOverBytes || n > kHandOverLimit)
    return createString(env, text.view(), knownAscii);
  if (knownAscii || isAscii(text.view())) {
    if (n < kHandOverBytes || !cache->createExternalLatin1) return createString(env, text.view(), true);
    return handOver<CreateExternalLatin1, char>(env, *cache, cache->createExternalLatin1, text.takeStorage(),
                                                n, owner);
  }
  if (!cache->createExternalUtf16) return createString(env, text.view());
  // Converted straight into the buffer the string will own.
  syntax::LargeBuffer units(n * sizeof(char16_t));
  size_t count = utf8ToUtf16(text.view(), reinterpret_cast<char16_t*>(units.data()));
  if (count == std::string_view::npos) return createString(env, text.view());
  if (count * sizeof(char16_t) >= kHandOverBytes)
    return handOver<CreateExternalUtf16, char16_t>(env, *cache, cache->createExternalUtf16, std::move(units),
                                                   count, owner);
  napi_value out = nullptr;
  napi_status status = napi_create_string_utf16(env, reinterpret_cast<char16_t*>(units.data()), count, &out);
  if (status != napi_ok) return hostError(env, status, "Failed to create a string");
  return out;
}

}  // namespace jsx::napi
