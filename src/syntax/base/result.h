#pragma once
// Errors are values: a small result-or-error type used across the compiler.

#include <string>
#include <utility>
#include <variant>

namespace jsx {

/// Status of a failure; its name becomes the `code` of the thrown JavaScript error. The binding
/// maps the host's status codes onto it.
enum class ErrorStatus : int {
  Ok = 0,
  InvalidArg,
  ObjectExpected,
  StringExpected,
  NameExpected,
  FunctionExpected,
  NumberExpected,
  BooleanExpected,
  ArrayExpected,
  GenericFailure,
  PendingException,
  Cancelled,
  EscapeCalledTwice,
  HandleScopeMismatch,
  CallbackScopeMismatch,
  QueueFull,
  Closing,
  BigintExpected,
  DateExpected,
  ArrayBufferExpected,
  DetachableArraybufferExpected,
  WouldDeadlock,
  NoExternalBuffersAllowed,
  Unknown,
};

const char* errorStatusName(ErrorStatus status);

/// The error value of every failing step: a status and a reason text. `offset` is the byte
/// offset of the offending construct in the source when known (for error positions), else -1.
struct TransformError {
  ErrorStatus status = ErrorStatus::GenericFailure;
  std::string reason;
  long offset = -1;
  /// Set for a construct a transformer could not compile: its message names the status first.
  bool fromTransformer = false;
};

/// The message of a thrown error: the reason, or for a transformer's failure the status name, a
/// comma and a blank, then the reason ("GenericFailure, Fragments ... not implemented ...").
std::string errorMessage(const TransformError& error);

inline TransformError genericFailure(std::string reason, long offset = -1) {
  return TransformError{ErrorStatus::GenericFailure, std::move(reason), offset};
}

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
  Result(TransformError error) : v_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  TransformError& error() { return std::get<1>(v_); }
  const TransformError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, TransformError> v_;
};

/// Result of a step that produces nothing but may fail.
class [[nodiscard]] Status {
 public:
  Status() = default;
  Status(TransformError error) : error_(std::move(error)), failed_(true) {}
  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  const TransformError& error() const { return error_; }
  TransformError& error() { return error_; }

 private:
  TransformError error_;
  bool failed_ = false;
};

}  // namespace jsx
