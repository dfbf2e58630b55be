#pragma once
// Per-call bump allocator. Everything a call builds (tree, strings, lists) lives here and is
// released at once when the arena goes out of scope: nodes are trivially destructible, so no
// destructor walk is needed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>

// Large arena chunks are kept from one call to the next on Linux (see arena.cpp). Sanitized
// builds unmap every chunk at once instead, so that a pointer kept past its call faults rather
// than reading a later call's tree.
#if defined(__SANITIZE_ADDRESS__)
#define JSX_KEEP_CHUNKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#define JSX_KEEP_CHUNKS 0
#endif
#endif
// WebAssembly has no mappings at all: its one linear memory only grows, so chunks and buffers
// there come from malloc (the mapped paths are Linux-only), and the memory a call frees serves
// the next call without anything kept by hand.
#if !defined(JSX_KEEP_CHUNKS)
#if defined(__linux__) && !defined(__wasm__)
#define JSX_KEEP_CHUNKS 1
#else
#define JSX_KEEP_CHUNKS 0
#endif
#endif

namespace jsx::syntax {

class Arena {
 public:
  Arena() = default;
  explicit Arena(size_t firstChunkBytes) : nextChunkBytes_(firstChunkBytes) {}
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { releaseAll(); }

  /// Raw storage, aligned to `align` (a power of two).
  void* allocate(size_t bytes, size_t align = alignof(std::max_align_t)) {
    uintptr_t p = (reinterpret_cast<uintptr_t>(cursor_) + (align - 1)) & ~(uintptr_t(align) - 1);
    if (p + bytes > reinterpret_cast<uintptr_t>(limit_) || cursor_ == nullptr) {
      return allocateSlow(bytes, align);
    }
    cursor_ = reinterpret_cast<char*>(p + bytes);
    return reinterpret_cast<void*>(p);
  }

  /// Constructs a T in the arena. T must be trivially destructible: the arena never runs destructors.
  template <typename T, typename... Args>
  T* create(Args&&... args) {
    static_assert(std::is_trivially_destructible_v<T>, "arena objects must be trivially destructible");
    return new (allocate(sizeof(T), alignof(T))) T(static_cast<Args&&>(args)...);
  }

  /// Grows the block at `p` from `oldBytes` to `newBytes` in place when it is the last one
  /// handed out and its chunk has room; false (and nothing changed) otherwise.
  bool extendLast(void* p, size_t oldBytes, size_t newBytes) {
    char* end = static_cast<char*>(p) + oldBytes;
    if (end != cursor_ || newBytes - oldBytes > static_cast<size_t>(limit_ - cursor_)) return false;
    cursor_ = static_cast<char*>(p) + newBytes;
    return true;
  }

  template <typename T>
  T* allocateArray(size_t count) {
    static_assert(std::is_trivially_destructible_v<T>);
    if (count == 0) return nullptr;
    return static_cast<T*>(allocate(sizeof(T) * count, alignof(T)));
  }

  /// Copies text into the arena; the view stays valid for the arena's lifetime.
  std::string_view copy(std::string_view text) {
    if (text.empty()) return {};
    char* p = static_cast<char*>(allocate(text.size(), 1));
    std::memcpy(p, text.data(), text.size());
    return {p, text.size()};
  }

  /// Concatenates pieces into one arena string.
  std::string_view concat(std::initializer_list<std::string_view> parts) {
    size_t n = 0;
    for (auto part : parts) n += part.size();
    if (n == 0) return {};
    char* p = static_cast<char*>(allocate(n, 1));
    char* w = p;
    for (auto part : parts) {
      if (!part.empty()) std::memcpy(w, part.data(), part.size());
      w += part.size();
    }
    return {p, n};
  }

  /// Bytes handed out by the system to this arena (chunk sizes), for memory reports.
  size_t reservedBytes() const { return reservedBytes_; }

  /// The first chunk for a call on `sourceBytes` of input: what a whole DOM transform needs
  /// (about 8 bytes per input byte on real-world code, up to 13 on dense generated code) with
  /// room to spare, so nearly every call takes one chunk. A second chunk is costly out of
  /// proportion: it is mapped and unmapped per call, and in a threaded host such as Node every
  /// unmap interrupts the other threads. Pages of a chunk that stay unused cost no memory: large
  /// chunks are mapped lazily.
  static size_t firstChunkFor(size_t sourceBytes) {
    size_t want = sourceBytes * 16 + 16 * 1024;
    return want < (size_t(32) << 20) ? want : (size_t(32) << 20);
  }

 private:
  struct Chunk {
    Chunk* next;
    /// Bytes held from the system (for a mapped chunk, its whole length).
    size_t size;
    /// Mapped from the system directly (large chunks) rather than taken from malloc.
    bool mapped;
  };

  void* allocateSlow(size_t bytes, size_t align);
  void releaseAll();

  char* cursor_ = nullptr;
  char* limit_ = nullptr;
  Chunk* head_ = nullptr;
  size_t nextChunkBytes_ = 64 * 1024;
  size_t reservedBytes_ = 0;
  /// The call this arena belongs to, for the mappings kept between calls (see arena.cpp).
  [[maybe_unused]] uint64_t generation_ = 0;
};

/// One large scratch buffer of a call (a text conversion, the encoded source map), taken from the
/// system rather than from malloc once it is big: mapped 2 MiB-aligned with huge pages advised, it
/// is faulted in a few times instead of once per 4 KiB page, and it grows by remapping rather than
/// copying. Small buffers come from malloc. The contents are never zero-filled.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  explicit LargeBuffer(size_t bytes) { reserve(bytes); }
  LargeBuffer(LargeBuffer&& other) noexcept
      : data_(other.data_), capacity_(other.capacity_), mapped_(other.mapped_) {
    other.data_ = nullptr;
    other.capacity_ = 0;
    other.mapped_ = false;
  }
  LargeBuffer& operator=(LargeBuffer&& other) noexcept {
    if (this != &other) {
      release();
      data_ = other.data_;
      capacity_ = other.capacity_;
      mapped_ = other.mapped_;
      other.data_ = nullptr;
      other.capacity_ = 0;
      other.mapped_ = false;
    }
    return *this;
  }
  ~LargeBuffer() { release(); }

  char* data() { return data_; }
  const char* data() const { return data_; }
  size_t capacity() const { return capacity_; }

  /// Room for at least `bytes`, keeping the current contents.
  void reserve(size_t bytes) {
    if (bytes > capacity_) regrow(bytes);
  }

  /// Frees the memory now, straight to the system: for a buffer released on another thread
  /// than the one it was used on, whose kept mappings it must not join.
  void releaseToSystem();

 private:
  void regrow(size_t bytes);
  void release();

  char* data_ = nullptr;
  size_t capacity_ = 0;
  bool mapped_ = false;
};

/// A growable array whose storage lives in an arena. One pointer: the size and capacity sit in a
/// header just before the elements, so the many empty and fixed lists inside nodes cost eight
/// bytes each. A list made at exactly one element (copyOf, ofSize), the most common size by far,
/// has no header: its pointer is tagged in its low bit and the element is all it takes. The
/// arena is passed to every operation that may grow it. Supports the in-place edits that
/// transformers need (insert, erase, splice, replace).
///
/// Copies share their storage, size included: a list is owned by one place in the tree, and an
/// edit through a copy is an edit of the list. (Growth moves the storage of the copy that grew
/// it, and the one-element form keeps its size in the pointer: edit a list where it is owned.)
template <typename T>
class ArenaVector {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  struct Header {
    uint32_t size;
    uint32_t capacity;
  };
  /// Elements start this far after the header's start, aligned for T.
  static constexpr size_t kHeaderBytes = alignof(T) > sizeof(Header) ? alignof(T) : sizeof(Header);
  /// Whether the element's alignment leaves the pointer's low bit free for the one-element tag.
  static constexpr bool kSingles = alignof(T) >= 2;

 public:
  ArenaVector() = default;

  /// A list holding exactly the `n` elements at `items`, copied into the arena at that size.
  static ArenaVector copyOf(Arena& arena, const T* items, uint32_t n) {
    ArenaVector v = ofSize(arena, n);
    // Most lists are short: copy those inline rather than through a library call.
    if (n <= 4) {
      for (uint32_t i = 0; i < n; ++i) v.data()[i] = items[i];
    } else {
      std::memcpy(static_cast<void*>(v.data()), items, sizeof(T) * n);
    }
    return v;
  }

  /// A list of `n` elements, exactly that capacity, to be filled through data().
  static ArenaVector ofSize(Arena& arena, uint32_t n) {
    ArenaVector v;
    if (n == 0) return v;
    if (kSingles && n == 1) {
      v.data_ = reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(arena.allocate(sizeof(T), alignof(T))) | 1);
      return v;
    }
    v.allocateBlock(arena, n);
    v.header()->size = n;
    return v;
  }

  uint32_t size() const { return !data_ ? 0 : single() ? 1 : header()->size; }
  bool empty() const { return data_ == nullptr || (!single() && header()->size == 0); }
  T* data() { return items(); }
  const T* data() const { return items(); }
  T& operator[](uint32_t i) { return items()[i]; }
  const T& operator[](uint32_t i) const { return items()[i]; }
  T* begin() { return items(); }
  T* end() { return items() + size(); }
  const T* begin() const { return items(); }
  const T* end() const { return items() + size(); }
  T& back() { return items()[size() - 1]; }
  const T& back() const { return items()[size() - 1]; }

  /// Room for exactly `n` elements (a list whose final size is known takes no more); growth by
  /// push, insert and splice doubles instead.
  void reserve(Arena& arena, uint32_t n) {
    if (n > capacity()) reallocate(arena, n);
  }

  void push(Arena& arena, T value) {
    uint32_t n = size();
    if (n == capacity()) grow(arena, n + 1);
    items()[n] = value;
    header()->size = n + 1;
  }

  void insert(Arena& arena, uint32_t at, T value) {
    uint32_t n = size();
    if (n == capacity()) grow(arena, n + 1);
    T* p = items();
    std::memmove(static_cast<void*>(p + at + 1), p + at, sizeof(T) * (n - at));
    p[at] = value;
    header()->size = n + 1;
  }

  void erase(uint32_t at, uint32_t count = 1) {
    if (count == 0) return;
    uint32_t n = size();
    if (n == count) {
      clear();
      return;
    }
    T* p = items();
    std::memmove(static_cast<void*>(p + at), p + at + count, sizeof(T) * (n - at - count));
    header()->size = n - count;
  }

  /// Replaces `count` elements at `at` with the elements of `items`.
  void splice(Arena& arena, uint32_t at, uint32_t count, const T* items, uint32_t n) {
    uint32_t size0 = size();
    if (n > count) grow(arena, size0 + (n - count));
    if (!data_) return;
    if (single()) {
      // One element, replaced by at most one.
      if (n == 0 && count == 1) data_ = nullptr;
      if (n == 1) *this->items() = *items;
      return;
    }
    T* p = this->items();
    std::memmove(static_cast<void*>(p + at + n), p + at + count, sizeof(T) * (size0 - at - count));
    if (n) std::memcpy(static_cast<void*>(p + at), items, sizeof(T) * n);
    header()->size = size0 - count + n;
  }

  void clear() {
    if (single()) {
      data_ = nullptr;
    } else if (data_) {
      header()->size = 0;
    }
  }
  void pop() {
    if (single()) {
      data_ = nullptr;
    } else {
      --header()->size;
    }
  }

 private:
  bool single() const { return kSingles && (reinterpret_cast<uintptr_t>(data_) & 1); }
  /// The elements, whichever form the list has.
  T* items() const {
    if constexpr (kSingles) return reinterpret_cast<T*>(reinterpret_cast<uintptr_t>(data_) & ~uintptr_t{1});
    return data_;
  }
  /// The header of a list that has one (not the one-element form).
  Header* header() { return reinterpret_cast<Header*>(reinterpret_cast<char*>(data_) - kHeaderBytes); }
  const Header* header() const {
    return reinterpret_cast<const Header*>(reinterpret_cast<const char*>(data_) - kHeaderBytes);
  }
  uint32_t capacity() const { return !data_ ? 0 : single() ? 1 : header()->capacity; }

  /// Fresh storage for `cap` elements with size 0; the old elements are not copied.
  void allocateBlock(Arena& arena, uint32_t cap) {
    constexpr size_t align = alignof(T) > alignof(Header) ? alignof(T) : alignof(Header);
    char* block = static_cast<char*>(arena.allocate(kHeaderBytes + sizeof(T) * size_t(cap), align));
    data_ = reinterpret_cast<T*>(block + kHeaderBytes);
    *header() = Header{0, cap};
  }

  /// Room for at least `n`, doubling from the current capacity (or 4).
  void grow(Arena& arena, uint32_t n) {
    uint32_t cap = capacity();
    if (n <= cap) return;
    cap = cap ? cap : 4;
    while (cap < n) cap = cap * 2;
    reallocate(arena, cap);
  }
  void reallocate(Arena& arena, uint32_t cap) {
    uint32_t n = size();
    T* old = items();
    allocateBlock(arena, cap);
    if (n) std::memcpy(static_cast<void*>(data_), old, sizeof(T) * n);
    header()->size = n;
  }

  T* data_ = nullptr;
};

}  // namespace jsx::syntax
