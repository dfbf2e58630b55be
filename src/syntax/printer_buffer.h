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
  static constexpr size_t kStretch = 64 * 1024;

  /// Reserves room for `expected` bytes but sets (and so touches) only the first stretch of it:
  /// the rest is zero-filled a stretch at a time just before it is written, while it is still in
  /// cache, and the pages of a large output are first touched by the printer's own writes.
  explicit OutputBuffer(size_t expected = 0) {
    storage_.reserve(expected + kSlack);
    adviseHugePages(storage_.data(), storage_.capacity());
    storage_.resize(std::min(expected, kStretch) + kSlack);
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const char* data() const { return storage_.data(); }
  char operator[](size_t i) const { return storage_[i]; }
  char back() const { return storage_[size_ - 1]; }
  void pop_back() { --size_; }

  void push_back(char c) {
    if (size_ + kSlack >= storage_.size()) grow(1);
    storage_[size_++] = c;
  }
  void append(std::string_view text) {
    const size_t n = text.size();
    if (n > storage_.size() - kSlack - size_) grow(n);
    copyBytes(storage_.data() + size_, text.data(), n);
    size_ += n;
  }
  /// Room for `n` more bytes and the slack after them, at size(): write there, then commit().
  char* room(size_t n) {
    if (n > storage_.size() - kSlack - size_) grow(n);
    return storage_.data() + size_;
  }
  void commit(size_t n) { size_ += n; }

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
    if (n > storage_.size() - kSlack - size_) grow(n);
    char* p = storage_.data() + size_;
    if (n <= kSlack) {
      // Indentation, a few tabs: two stores, running into the slack.
      uint64_t word = 0x0101010101010101ull * static_cast<unsigned char>(c);
      std::memcpy(p, &word, 8);
      std::memcpy(p + 8, &word, 8);
    } else {
      std::memset(p, c, n);
    }
    size_ += n;
  }
  /// Ends with `text`.
  bool endsWith(std::string_view text) const {
    return size_ >= text.size() && std::memcmp(storage_.data() + size_ - text.size(), text.data(), text.size()) == 0;
  }

  /// The text written, as a string; the buffer is empty afterwards.
  std::string take() {
    storage_.resize(size_);
    size_ = 0;
    std::string out = std::move(storage_);
    storage_.assign(kSlack, '\0');
    return out;
  }

 private:
  void grow(size_t more) {
    const size_t need = size_ + more + kSlack;
    // Within the reserved room, one more stretch; past it, double (std::string reallocates).
    const size_t size = storage_.size();
    size_t step = size + kStretch;
    if (step > storage_.capacity()) step = storage_.capacity() > size ? storage_.capacity() : size * 2;
    storage_.resize(std::max(step, need));
  }

  // Holds size_ bytes of text and at least kSlack more.
  std::string storage_;
  size_t size_ = 0;
};

}  // namespace jsx::syntax
