#pragma once
// The printer's output buffer: a byte string with inline appends and a few readable bytes past
// its end, so scans over the text just written (the source map's column count) may load sixteen
// bytes at a time without running off the allocation.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jsx::syntax {

/// Asks the system to back the whole 2 MiB pages inside `[data, data + bytes)` with huge pages
/// (a hint; Linux only): a large output is then faulted in a few times rather than once per
/// 4 KiB page, which on a multi-megabyte module cost as much as writing the map.
inline void adviseHugePages(char* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHuge = uintptr_t(2) << 20;
  if (bytes < kHuge) return;
  uintptr_t from = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  uintptr_t to = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

class OutputBuffer {
 public:
  /// Bytes past size() that may always be read (their values mean nothing).
  static constexpr size_t kSlack = 16;
  /// Bytes made writable at a time within the reserved room.
  static constexpr size_t kStretch = 16 * 1024;
  /// The largest first stretch: most modules print a few kilobytes.
  static constexpr size_t kFirstStretch = 4 * 1024;

  /// Reserves room for `expected` bytes but sets (and so touches) only the first stretch of it,
  /// half the room at most (the room is sized for the longest likely output, most outputs take
  /// about half): the rest is zero-filled a stretch at a time just before it is written, while it
  /// is still in cache, and the pages of a large output are first touched by the printer's own
  /// writes.
  explicit OutputBuffer(size_t expected = 0) {
    storage_.reserve(expected + kSlack);
    adviseHugePages(storage_.data(), storage_.capacity());
    storage_.resize(std::min(expected / 2, kFirstStretch) + kSlack);
    rebase(0);
  }
  // The cursors point into storage_.
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  size_t size() const { return static_cast<size_t>(cur_ - begin_); }
  bool empty() const { return cur_ == begin_; }
  const char* data() const { return begin_; }
  char operator[](size_t i) const { return begin_[i]; }
  char back() const { return cur_[-1]; }
  void pop_back() { --cur_; }

  void push_back(char c) {
    if (cur_ == limit_) grow(1);
    *cur_++ = c;
  }
  void append(std::string_view text) {
    const size_t n = text.size();
    if (n > static_cast<size_t>(limit_ - cur_)) grow(n);
    copyBytes(cur_, text.data(), n);
    cur_ += n;
  }
  /// Room for `n` more bytes and the slack after them, at size(): write there, then commit().
  char* room(size_t n) {
    if (n > static_cast<size_t>(limit_ - cur_)) grow(n);
    return cur_;
  }
  void commit(size_t n) { cur_ += n; }

  /// memcpy for the short runs printing is made of (names, punctuation), without a call: two
  /// overlapping loads and stores cover any length up to sixteen. `from` may be null when
  /// `n` is 0.
  static void copyBytes(char* to, const char* from, size_t n) {
    if (n >= 8) {
      if (n > 16) {
        std::memcpy(to, from, n);
        return;
      }
      uint64_t a, b;
      std::memcpy(&a, from, 8);
      std::memcpy(&b, from + n - 8, 8);
      std::memcpy(to, &a, 8);
      std::memcpy(to + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      std::memcpy(&a, from, 4);
      std::memcpy(&b, from + n - 4, 4);
      std::memcpy(to, &a, 4);
      std::memcpy(to + n - 4, &b, 4);
    } else if (n) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    }
  }
  void append(const char* text, size_t n) { append(std::string_view(text, n)); }
  void append(size_t n, char c) {
    if (n > static_cast<size_t>(limit_ - cur_)) grow(n);
    char* p = cur_;
    if (n <= kSlack) {
      // Indentation, a few tabs: two stores, running into the slack.
      uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
      std::memcpy(p, &word, 8);
      std::memcpy(p + 8, &word, 8);
    } else {
      std::memset(p, c, n);
    }
    cur_ += n;
  }
  /// Ends with `text`.
  bool endsWith(std::string_view text) const {
    return size() >= text.size() && std::memcmp(cur_ - text.size(), text.data(), text.size()) == 0;
  }

  /// The text written, as a string; the buffer is empty afterwards.
  std::string take() {
    storage_.resize(size());
    std::string out = std::move(storage_);
    storage_.assign(kSlack, '\0');
    rebase(0);
    return out;
  }

 private:
  /// Points the cursors into storage_ after it moved, `used` bytes written.
  void rebase(size_t used) {
    begin_ = storage_.data();
    cur_ = begin_ + used;
    limit_ = begin_ + storage_.size() - kSlack;
  }

  void grow(size_t more) {
    const size_t used = size();
    const size_t need = used + more + kSlack;
    // Within the reserved room, one more stretch; past it, double (std::string reallocates).
    const size_t size = storage_.size();
    size_t step = size + kStretch;
    if (step > storage_.capacity()) {
      if (storage_.capacity() > size) {
        step = storage_.capacity();
      } else {
        // Out of room: double the reservation, copying only what is set, and go on filling it a
        // stretch at a time (resizing to the doubled size would zero all of it at once).
        storage_.reserve(std::max(size * 2, need));
        adviseHugePages(storage_.data(), storage_.capacity());
        step = std::min(size + kStretch, storage_.capacity());
      }
    }
    storage_.resize(std::max(step, need));
    rebase(used);
  }

  // Holds size() bytes of text and at least kSlack more. Plain pointers, not offsets: every
  // byte stored may alias them, and reloading one pointer is cheaper than a base and a size.
  std::string storage_;
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  // Where the slack starts: bytes before it may be written.
  char* limit_ = nullptr;
};

}  // namespace jsx::syntax
