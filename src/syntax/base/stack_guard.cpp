#include "syntax/base/stack_guard.h"

#if defined(__linux__) || defined(__APPLE__)
#include <pthread.h>
#elif defined(_WIN32)
#include <windows.h>
#endif

namespace jsx::syntax {
namespace {

// Lowest usable address of the current thread's stack, or 0 when unknown.
uintptr_t queryStackLowAddress() {
#if defined(__linux__)
  pthread_attr_t attr;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return 0;
  void* addr = nullptr;
  size_t size = 0;
  int rc = pthread_attr_getstack(&attr, &addr, &size);
  pthread_attr_destroy(&attr);
  if (rc != 0) return 0;
  return reinterpret_cast<uintptr_t>(addr);
#elif defined(__APPLE__)
  pthread_t self = pthread_self();
  uintptr_t top = reinterpret_cast<uintptr_t>(pthread_get_stackaddr_np(self));
  return top - pthread_get_stacksize_np(self);
#elif defined(__wasm__)
  // The module's one stack is linked first in its memory (--stack-first), so it ends at the
  // bottom; 0 would read as unknown.
  return 16;
#elif defined(_WIN32)
  // The limits include the guard pages at the bottom: keep clear of them.
  ULONG_PTR low = 0, high = 0;
  GetCurrentThreadStackLimits(&low, &high);
  return low ? static_cast<uintptr_t>(low) + (64u << 10) : 0;
#else
  return 0;
#endif
}

// A thread's stack never moves, and asking for it is slow on the main thread (glibc reads
// /proc/self/maps), so each thread asks once.
uintptr_t stackLowAddress() {
  thread_local uintptr_t low = queryStackLowAddress();
  return low;
}

}  // namespace

StackGuard::StackGuard(size_t reserveBytes) {
  uintptr_t here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  uintptr_t low = stackLowAddress();
  // Without known bounds assume a conservative 512 KiB below the current frame.
  if (low == 0 || low >= here) low = here > (512u << 10) ? here - (512u << 10) : 0;
  uintptr_t available = here - low;
  // Keep the reserve, but never less than an eighth of what is left for the pass itself.
  size_t reserve = reserveBytes;
  if (reserve > available / 2) reserve = available / 2;
  limit_ = low + reserve;
}

}  // namespace jsx::syntax
