#pragma once
// The printer's output buffer: a byte string with inline appends and a few readable bytes past
// its end, so scans over the text just written (the source map's column count) may load sixteen
// bytes at a time without running off the allocation.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "syntax/base/arena.h"

namespace jsx::syntax {

/// Text the printer produced (the code, the map's JSON): the bytes of the buffer they were
/// written in, handed on without a copy. Read it as a string_view; str() makes a std::string.
class OutputText {
 public:
  OutputText() = default;
  OutputText(LargeBuffer storage, size_t size) : storage_(std::move(storage)), size_(size) {}
  /// A copy of `text` (tests and tools; the printer hands over its buffer instead).
  explicit OutputText(std::string_view text) : size_(text.size()) {
    storage_.reserve(text.size() + 1);
    if (!text.empty()) std::memcpy(storage_.data(), text.data(), text.size());
  }
  OutputText(OutputText&& other) noexcept : storage_(std::move(other.storage_)), size_(other.size_) {
    other.size_ = 0;
  }
  OutputText& operator=(OutputText&& other) noexcept {
    storage_ = std::move(other.storage_);
    size_ = other.size_;
    if (this != &other) other.size_ = 0;
    return *this;
  }

  const char* data() const { return size_ ? storage_.data() : ""; }
  size_t size() const { return size_; }
  /// Hands over the buffer (the text's `size()` bytes at its start); the text is left empty.
  LargeBuffer takeStorage() {
    size_ = 0;
    return std::move(storage_);
  }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data(), size_}; }
  operator std::string_view() const { return view(); }
  /// A std::string copy (where an owner of its own is needed).
  std::string str() const { return std::string(view()); }
  operator std::string() const { return str(); }

  size_t find(std::string_view text, size_t from = 0) const { return view().find(text, from); }
  size_t find(char c, size_t from = 0) const { return view().find(c, from); }
  size_t rfind(std::string_view text, size_t from = std::string_view::npos) const {
    return view().rfind(text, from);
  }
  std::string_view substr(size_t from, size_t n = std::string_view::npos) const {
    return view().substr(from, n);
  }

  friend bool operator==(const OutputText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const OutputText& a, const OutputText& b) { return a.view() == b.view(); }
  friend std::ostream& operator<<(std::ostream& out, const OutputText& text) { return out << text.view(); }

 private:
  LargeBuffer storage_;
  size_t size_ = 0;
};

class OutputBuffer {
 public:
  /// Bytes past size() that may always be read (their values mean nothing).
  static constexpr size_t kSlack = 16;

  /// Reserves room for `expected` bytes. Nothing is zero-filled: the room is a LargeBuffer, so
  /// the pages of a large output are first touched by the printer's own writes and untouched
  /// room costs nothing.
  explicit OutputBuffer(size_t expected = 0) {
    storage_.reserve(expected + kSlack);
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
  /// Sets the end of the text at `end` (a pointer from room(), after the writes).
  void commitTo(char* end) { cur_ = end; }

  /// memcpy for the short runs printing is made of (names, punctuation), without a call: two
  /// overlapping loads and stores cover any length up to thirty-two (generated names such as
  /// runtime helpers often pass sixteen). `from` may be null when `n` is 0.
  static void copyBytes(char* to, const char* from, size_t n) {
    if (n >= 8) {
      if (n > 16) {
        if (n > 32) {
          std::memcpy(to, from, n);
          return;
        }
        char a[16], b[16];
        std::memcpy(a, from, 16);
        std::memcpy(b, from + n - 16, 16);
        std::memcpy(to, a, 16);
        std::memcpy(to + n - 16, b, 16);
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
  /// Puts `text` in at byte `at` (at most size()), moving what follows.
  void insert(size_t at, std::string_view text) {
    const size_t n = text.size();
    if (n > static_cast<size_t>(limit_ - cur_)) grow(n);
    std::memmove(begin_ + at + n, begin_ + at, size() - at);
    if (n) std::memcpy(begin_ + at, text.data(), n);
    cur_ += n;
  }
  /// Ends with `text`.
  bool endsWith(std::string_view text) const {
    return size() >= text.size() && std::memcmp(cur_ - text.size(), text.data(), text.size()) == 0;
  }

  /// The text written, handed over without a copy; the buffer is empty afterwards.
  OutputText take() {
    OutputText out(std::move(storage_), size());
    storage_ = LargeBuffer(kSlack);
    rebase(0);
    return out;
  }

 private:
  /// Points the cursors into storage_ after it moved, `used` bytes written.
  void rebase(size_t used) {
    begin_ = storage_.data();
    cur_ = begin_ + used;
    limit_ = begin_ + storage_.capacity() - kSlack;
  }

  // Out of line: the inline appends stay a compare and a store.
  [[gnu::noinline]] void grow(size_t more) {
    const size_t used = size();
    // Doubles: a large buffer is remapped in place rather than copied.
    storage_.reserve(std::max(storage_.capacity() * 2, used + more + kSlack));
    rebase(used);
  }

  // Holds size() bytes of text and at least kSlack more (never zero-filled). Plain pointers, not
  // offsets: every byte stored may alias them, and reloading one pointer is cheaper than a base
  // and a size.
  LargeBuffer storage_;
  char* begin_ = nullptr;
  char* cur_ = nullptr;
  // Where the slack starts: bytes before it may be written.
  char* limit_ = nullptr;
};

}  // namespace jsx::syntax
