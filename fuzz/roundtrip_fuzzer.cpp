// Fuzz target: parse, print, parse again. Valid input must print to code that parses to the same
// tree, keeps its comments, prints to itself again, and carries a well-formed source map.
#include <cstddef>
#include <cstdint>

#include "support/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string fault = jsx::fuzz::checkRoundTrip(source, jsx::fuzz::sourceTypeFromSelector(data[0]));
  if (!fault.empty()) jsx::fuzz::fail(fault);
  return 0;
}
