#pragma once
// Whole-module tests of the DOM output: the shared module-table support, under the DOM tests'
// namespace.

#include "../shared/module_test_support.h"

namespace jsx::dom::testing {
using namespace jsx::testing;
}  // namespace jsx::dom::testing
