#include "napi/binding.h"

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "napi/errors.h"
#include "napi/options_reader.h"
#include "napi/values.h"
#include "pipeline/pipeline.h"

namespace jsx::napi {
namespace {

/// `{ code, map }` of `result`; `compiledHere` as for createOutputString.
Result<napi_value> buildResult(napi_env env, pipeline::TransformResult& result, bool compiledHere = true) {
  Result<napi_value> code = createOutputString(env, result.code, compiledHere);
  if (!code) return code.error();
  napi_value map = nullptr;
  if (result.map) {
    // Source maps are ASCII: their JSON escapes every other character.
    Result<napi_value> text = createOutputString(env, *result.map, compiledHere, true);
    if (!text) return text.error();
    map = *text;
  }
  return makeResultObject(env, *code, map);
}

/// The call's two arguments; missing ones read as undefined, extras are ignored.
Status callArguments(napi_env env, napi_callback_info info, napi_value (&argv)[2]) {
  size_t argc = 2;
  napi_status status = napi_get_cb_info(env, info, &argc, argv, nullptr, nullptr);
  if (status != napi_ok) return hostError(env, status, "Failed to get the call's arguments");
  for (size_t i = argc; i < 2; ++i) napi_get_undefined(env, &argv[i]);
  return {};
}

/// transform(code, options): the whole call, with every failure as a value until the end.
Result<napi_value> transformCall(napi_env env, napi_callback_info info, SourceText& source) {
  napi_value argv[2] = {nullptr, nullptr};
  if (Status read = callArguments(env, info, argv); !read) return read.error();
  if (Status read = source.read(env, argv[0]); !read) return read.error();

  pipeline::TransformOptions scratch;
  Result<const pipeline::TransformOptions*> options = readTransformOptions(env, argv[1], scratch);
  if (!options) return options.error();

  Result<pipeline::TransformResult> result = pipeline::transform(source.view(), **options);
  if (!result) return result.error();
  return buildResult(env, *result);
}

/// Runs `body`, which records its own failures in `failure`. No C++ exception may unwind into
/// the host; the compiler raises none itself, so only an allocation failure can reach here, and
/// it becomes `failure` too. The WebAssembly build has no exceptions: there a failed allocation
/// traps and the module's loader reports it.
template <typename Body>
void runGuarded(TransformError& failure, Body&& body) {
#if defined(__cpp_exceptions)
  try {
    body();
  } catch (const std::bad_alloc&) {
    failure = genericFailure("Out of memory while compiling");
  } catch (const std::exception& e) {
    failure = genericFailure(std::string("Internal error: ") + e.what());
  }
#else
  body();
#endif
}

napi_value transformCallback(napi_env env, napi_callback_info info) {
  SourceText source(env, true);
  TransformError failure;
  napi_value out = nullptr;
  runGuarded(failure, [&] {
    Result<napi_value> value = transformCall(env, info, source);
    if (value)
      out = *value;
    else
      failure = std::move(value.error());
  });
  if (out) return out;
  throwTransformError(env, failure, source.view());
  return nullptr;
}

/// One transformAsync call. The arguments are read on the main thread into values it owns, the
/// compilation runs on a thread of the host's pool, and the outcome becomes JavaScript values
/// on the main thread again.
struct AsyncCall {
  explicit AsyncCall(napi_env env) : source(env, false) {}
  napi_async_work work = nullptr;
  napi_deferred deferred = nullptr;
  SourceText source;
  pipeline::TransformOptions options;
  std::optional<Result<pipeline::TransformResult>> result;
};

void executeAsync(napi_env, void* data) {
  auto* call = static_cast<AsyncCall*>(data);
  TransformError failure;
  runGuarded(failure, [&] { call->result.emplace(pipeline::transform(call->source.view(), call->options)); });
  if (!call->result) call->result.emplace(std::move(failure));
}

/// Settles the promise of `call` and frees it.
void completeAsync(napi_env env, napi_status status, void* data) {
  std::unique_ptr<AsyncCall> call(static_cast<AsyncCall*>(data));
  napi_delete_async_work(env, call->work);
  TransformError failure;
  bool resolved = false;
  runGuarded(failure, [&] {
    if (status != napi_ok) {
      failure = hostError(env, status, "The compilation was cancelled");
    } else if (!*call->result) {
      failure = std::move(call->result->error());
    } else {
      pipeline::TransformResult& result = **call->result;
      Result<napi_value> value = buildResult(env, result, false);
      // What was copied goes back to the system: kept here, it would wait for a compilation
      // on this thread, which may never come.
      result.code.takeStorage().releaseToSystem();
      if (result.map) result.map->takeStorage().releaseToSystem();
      if (value) {
        napi_resolve_deferred(env, call->deferred, *value);
        resolved = true;
      } else {
        failure = std::move(value.error());
      }
    }
  });
  if (resolved) return;
  napi_reject_deferred(env, call->deferred, transformErrorValue(env, failure, call->source.view()));
}

/// transformAsync(code, options) up to the queued work; the promise is made first, so that
/// every failure, an argument's included, rejects it rather than throwing.
Status queueAsync(napi_env env, napi_callback_info info, AsyncCall& call) {
  napi_value argv[2] = {nullptr, nullptr};
  if (Status read = callArguments(env, info, argv); !read) return read;
  if (Status read = call.source.read(env, argv[0]); !read) return read;
  pipeline::TransformOptions scratch;
  Result<const pipeline::TransformOptions*> options = readTransformOptions(env, argv[1], scratch);
  if (!options) return options.error();
  // The environment's record serves the next call, which may come before this one runs.
  call.options = **options;
  Result<napi_value> name = createKey(env, "transformAsync");
  if (!name) return name.error();
  napi_status status =
      napi_create_async_work(env, nullptr, *name, executeAsync, completeAsync, &call, &call.work);
  if (status != napi_ok) return hostError(env, status, "Failed to create the compilation's work");
  status = napi_queue_async_work(env, call.work);
  if (status != napi_ok) {
    napi_delete_async_work(env, call.work);
    return hostError(env, status, "Failed to queue the compilation");
  }
  return {};
}

napi_value transformAsyncCallback(napi_env env, napi_callback_info info) {
  napi_value promise = nullptr;
  napi_deferred deferred = nullptr;
  napi_status status = napi_create_promise(env, &deferred, &promise);
  if (status != napi_ok) {
    throwTransformError(env, hostError(env, status, "Failed to create a promise"), {});
    return nullptr;
  }
  auto call = std::make_unique<AsyncCall>(env);
  call->deferred = deferred;
  TransformError failure;
  bool queued = false;
  runGuarded(failure, [&] {
    Status status = queueAsync(env, info, *call);
    if (status)
      queued = true;
    else
      failure = std::move(status.error());
  });
  if (queued) {
    call.release();  // completeAsync frees it
    return promise;
  }
  napi_reject_deferred(env, deferred, transformErrorValue(env, failure, call->source.view()));
  return promise;
}

}  // namespace

napi_value registerModule(napi_env env, napi_value exports) {
  napi_value fn = nullptr;
  napi_value asyncFn = nullptr;
  napi_status cache = initKeyCache(env);
  if (cache == napi_ok) {
    initOptionsReader(env);
    initResultMaker(env);
  }
  if (cache != napi_ok ||
      napi_create_function(env, "transform", 9, transformCallback, nullptr, &fn) != napi_ok ||
      napi_set_named_property(env, exports, "transform", fn) != napi_ok ||
      napi_create_function(env, "transformAsync", 14, transformAsyncCallback, nullptr, &asyncFn) != napi_ok ||
      napi_set_named_property(env, exports, "transformAsync", asyncFn) != napi_ok) {
    bool pending = false;
    if (napi_is_exception_pending(env, &pending) != napi_ok || !pending) {
      napi_throw_error(env, "GenericFailure", "Failed to register the module's functions");
    }
    return nullptr;
  }
  return exports;
}

}  // namespace jsx::napi
