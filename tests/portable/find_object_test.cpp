#include "napi/portable/find_object.h"

#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <dlfcn.h>

#include <cstdio>
#include <exception>
#include <string>

// The distributed add-on answers the unwinder's _dl_find_object itself (it must load on glibc
// older than 2.35); its answers must be glibc's, or a thrown std::bad_alloc would terminate Node.

namespace jsx::napi::portable {
namespace {

int localFunction() {
  return 1;
}

using GlibcFindObject = int (*)(void*, dl_find_object*);

TEST(FindObject, AgreesWithGlibc) {
  auto glibc = reinterpret_cast<GlibcFindObject>(dlsym(RTLD_DEFAULT, "_dl_find_object"));
  if (!glibc) GTEST_SKIP() << "this glibc predates _dl_find_object";
  static int localData = 0;
  std::string heapString(100, 'x');
  const void* addresses[] = {
      reinterpret_cast<const void*>(&localFunction),  // this executable
      &localData,
      reinterpret_cast<const void*>(&std::fputs),      // libc
      reinterpret_cast<const void*>(&std::terminate),  // the C++ runtime
  };
  for (const void* address : addresses) {
    dl_find_object expected{};
    ASSERT_EQ(glibc(const_cast<void*>(address), &expected), 0);
    FoundObject found;
    ASSERT_TRUE(findObject(address, &found));
    EXPECT_EQ(found.mapStart, expected.dlfo_map_start);
    EXPECT_EQ(found.mapEnd, expected.dlfo_map_end);
    EXPECT_EQ(found.ehFrame, expected.dlfo_eh_frame);
  }
  // An address outside every object: glibc says -1, so must we.
  dl_find_object none{};
  FoundObject found;
  EXPECT_EQ(glibc(const_cast<char*>(heapString.data()), &none), -1);
  EXPECT_FALSE(findObject(heapString.data(), &found));
}

}  // namespace
}  // namespace jsx::napi::portable
#endif
