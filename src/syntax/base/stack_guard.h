#pragma once
// Guards recursive passes against stack overflow. The budget is measured from the stack pointer
// at construction against the real bounds of the current thread's stack (Node worker threads
// have much smaller stacks than the main thread), so deep input fails cleanly instead of crashing.

#include <cstddef>
#include <cstdint>

namespace jsx::syntax {

class StackGuard {
 public:
  /// Reserves `reserveBytes` of the remaining stack as headroom for leaf work (allocation,
  /// formatting, the host) below the deepest guarded frame.
  explicit StackGuard(size_t reserveBytes = 256 * 1024);

  /// True while enough stack remains; counts depth for callers that also want a depth figure.
  bool enter() {
    ++depth_;
    if (overflowed_) return false;
    // The frame address, not a local's: sanitizers may move locals off the real stack.
    if (reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) < limit_) {
      overflowed_ = true;
      return false;
    }
    return true;
  }
  void leave() { --depth_; }

  /// True once any enter() failed; sticky so every level of the unwinding pass sees it.
  bool overflowed() const { return overflowed_; }
  size_t depth() const { return depth_; }

 private:
  uintptr_t limit_ = 0;
  size_t depth_ = 0;
  bool overflowed_ = false;
};

/// Message of every "input nested too deeply" failure.
inline constexpr const char* kNestedTooDeeply = "The input is nested too deeply";

}  // namespace jsx::syntax
