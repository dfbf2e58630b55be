/*
 * Turns error values into text: a status becomes its name, and a transformer's failure gets that
 * name put before its reason.
 */
#include "syntax/base/result.h"

namespace jsx {

const char* errorStatusName(ErrorStatus status) {
  // Indexed by the enum's value, so the order must match ErrorStatus: GenericFailure is 9 in both.
  static const char* const kNames[] = {
      "Ok",
      "InvalidArg",
      "ObjectExpected",
      "StringExpected",
      "NameExpected",
      "FunctionExpected",
      "NumberExpected",
      "BooleanExpected",
      "ArrayExpected",
      "GenericFailure",
      "PendingException",
      "Cancelled",
      "EscapeCalledTwice",
      "HandleScopeMismatch",
      "CallbackScopeMismatch",
      "QueueFull",
      "Closing",
      "BigintExpected",
      "DateExpected",
      "ArrayBufferExpected",
      "DetachableArraybufferExpected",
      "WouldDeadlock",
      "NoExternalBuffersAllowed",
      "Unknown",
  };
  int i = static_cast<int>(status);
  // 23 is the index of the last name; a new status must raise it too.
  return i >= 0 && i <= 23 ? kNames[i] : "Unknown";
}

std::string errorMessage(const TransformError& error) {
  if (!error.fromTransformer) return error.reason;
  std::string text = errorStatusName(error.status);
  // An empty reason leaves the bare status name, with no trailing comma.
  if (!error.reason.empty()) {
    text += ", ";
    text += error.reason;
  }
  return text;
}

}  // namespace jsx
