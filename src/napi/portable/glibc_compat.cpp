// Holds the add-on's glibc imports at version 2.28 or older, so one binary loads on every
// distribution Node supports. Linked into the distributed add-on only (cmake/portable_addon.cmake).
//
// Building against a newer glibc binds each call to the newest version of its symbol: the
// pthread functions and dlsym moved into libc in 2.34 and gained new versions there, and
// pthread_getattr_np one in 2.32. The definitions below, hidden inside the add-on, take those
// calls (ours and the static C++ runtime's) and forward them to the original versions, named by
// symbol version directives. Symbols with no older version are implemented here instead.
#if defined(__linux__)
#include <features.h>  // defines __GLIBC__ on glibc only
#endif
#if defined(__GLIBC__)
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "napi/portable/find_object.h"

#if defined(__x86_64__)
#define JSX_GLIBC_BASE "GLIBC_2.2.5"
#elif defined(__aarch64__)
#define JSX_GLIBC_BASE "GLIBC_2.17"
#else
#error "no base glibc symbol version known for this architecture"
#endif

#define JSX_HIDDEN extern "C" __attribute__((visibility("hidden")))

// Declares `jsx_glibc_NAME` as NAME at the base version, and a hidden NAME that calls it. The
// parameters are spelled with plain types so that no system header's declaration is repeated.
#define JSX_PIN(ret, name, params, args)                            \
  extern "C" ret jsx_glibc_##name params;                           \
  __asm__(".symver jsx_glibc_" #name "," #name "@" JSX_GLIBC_BASE); \
  JSX_HIDDEN ret name params {                                      \
    return jsx_glibc_##name args;                                   \
  }

using Fn = void (*)();
using Destructor = void (*)(void*);

JSX_PIN(void*, dlsym, (void* handle, const char* name), (handle, name))
JSX_PIN(int, pthread_getattr_np, (unsigned long thread, void* attr), (thread, attr))
JSX_PIN(int, pthread_attr_getstack, (const void* attr, void** addr, size_t* size), (attr, addr, size))
JSX_PIN(int, pthread_once, (int* once, Fn init), (once, init))
JSX_PIN(int, pthread_key_create, (unsigned* key, Destructor destructor), (key, destructor))
JSX_PIN(int, __pthread_key_create, (unsigned* key, Destructor destructor), (key, destructor))
JSX_PIN(int, pthread_key_delete, (unsigned key), (key))
JSX_PIN(void*, pthread_getspecific, (unsigned key), (key))
JSX_PIN(int, pthread_setspecific, (unsigned key, const void* value), (key, value))
JSX_PIN(int, pthread_rwlock_rdlock, (void* lock), (lock))
JSX_PIN(int, pthread_rwlock_wrlock, (void* lock), (lock))
JSX_PIN(int, pthread_rwlock_unlock, (void* lock), (lock))

// glibc 2.32: lets the C++ runtime skip atomic reference counts while one thread runs. Zero means
// "maybe several threads", always correct: an add-on is loaded into a threaded process anyway.
extern "C" {
__attribute__((visibility("hidden"))) char __libc_single_threaded = 0;
}

// glibc 2.35: the unwinder's lookup of an address's object (see find_object.h).
JSX_HIDDEN int _dl_find_object(void* address, dl_find_object* result) noexcept {
  jsx::napi::portable::FoundObject found;
  if (!jsx::napi::portable::findObject(address, &found)) return -1;
  *result = {};
  result->dlfo_map_start = found.mapStart;
  result->dlfo_map_end = found.mapEnd;
  result->dlfo_eh_frame = found.ehFrame;
  return 0;
}

// glibc 2.36: referenced by std::random_device, which the add-on never constructs; still a
// sound generator, from getentropy (glibc 2.25).
JSX_HIDDEN uint32_t arc4random() noexcept {
  uint32_t value = 0;
  while (getentropy(&value, sizeof value) != 0) {
    if (errno != EINTR) {
      std::fputs("arc4random: getentropy failed\n", stderr);
      std::abort();
    }
  }
  return value;
}
#endif
