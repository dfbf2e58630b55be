// Fuzz target: the parser on raw bytes. The first byte selects the source type (language and
// module goal), the rest is the source.
#include <cstddef>
#include <cstdint>

#include "support/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  std::string fault = jsx::fuzz::checkParse(source, jsx::fuzz::sourceTypeFromSelector(data[0]));
  if (!fault.empty()) jsx::fuzz::fail(fault);
  return 0;
}
