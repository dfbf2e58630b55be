// Fuzz target: the whole transform pipeline (source type, parse, every mode's transformer,
// import emission, print, source map). The first four bytes choose the options.
#include <cstddef>
#include <cstdint>

#include "support/checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < jsx::fuzz::kTransformPrefix) return 0;
  std::string_view source(reinterpret_cast<const char*>(data + jsx::fuzz::kTransformPrefix),
                          size - jsx::fuzz::kTransformPrefix);
  std::string fault = jsx::fuzz::checkTransform(source, jsx::fuzz::transformOptionsFromPrefix(data));
  if (!fault.empty()) jsx::fuzz::fail(fault);
  return 0;
}
