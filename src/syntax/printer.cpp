// Placeholder until the printer lands.
#include "syntax/printer.h"

namespace jsx::syntax {

Result<PrintOutput> print(const Program* program, std::string_view source, const ArenaVector<Comment>& comments,
                          const PrintOptions& options) {
  return genericFailure("The printer is not built yet");
}

}  // namespace jsx::syntax
