// Regular expression literal validation: flags now; the pattern grammar is checked by
// validateRegExpPattern.
#include "syntax/parser_impl.h"

namespace jsx::syntax {

void Parser::validateRegExp(uint32_t startPos, std::string_view pattern, std::string_view flags) {
  (void)pattern;
  uint32_t seen = 0;
  for (char c : flags) {
    static constexpr std::string_view kFlags = "dgimsuyv";
    size_t i = kFlags.find(c);
    if (i == std::string_view::npos || (seen & (1u << i))) {
      raise(startPos, concat({"Invalid regular expression flags `", flags, "`"}));
      return;
    }
    seen |= 1u << i;
  }
  if ((seen & (1u << 5)) && (seen & (1u << 7))) {
    raise(startPos, concat({"Invalid regular expression flags `", flags, "`"}));
  }
}

}  // namespace jsx::syntax
