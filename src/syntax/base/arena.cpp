#include "syntax/base/arena.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jsx::syntax {

namespace {

// Chunks from this size on are mapped directly and, on Linux, backed by huge pages where the
// system allows it: a large module touches tens of megabytes once, and 4 KiB page faults were a
// sixth of its compile time.
[[maybe_unused]] constexpr size_t kMappedChunk = size_t(2) << 20;

/// A failed allocation. The WebAssembly build has no exceptions: there it ends the call in a
/// trap, as a failed operator new does, which the module's loader reports as an error.
[[noreturn]] void outOfMemory() {
#if defined(__cpp_exceptions)
  throw std::bad_alloc();
#else
  std::abort();
#endif
}

#if JSX_KEEP_CHUNKS
/// Large mappings (arena chunks, output and scratch buffers) a call is done with, kept on the
/// thread for the next call. A build calls once per file and a watcher once per save: without
/// this, a large module faults in and zeroes tens of megabytes of fresh memory on every call (a
/// sixth of its time), while small ones reuse malloc's memory. What one call kept and the next
/// did not take goes back when that next call's arena ends, or as soon as it maps fresh memory,
/// so a big module's memory is released once any later call is done and a call never holds
/// memory kept from two calls back. At most kKeptBytes stay.
class MappingCache {
 public:
  MappingCache() = default;
  MappingCache(const MappingCache&) = delete;
  MappingCache& operator=(const MappingCache&) = delete;
  ~MappingCache() { releaseBefore(UINT64_MAX); }

  /// A call's arena starts: what is kept from now on is that call's.
  uint64_t beginArena() { return ++generation_; }
  uint64_t generation() const { return generation_; }

  /// A kept mapping of at least `least` bytes, no more than kFitRatio times that (a small call
  /// must not hold a big call's memory); null when none fits. Of those, the smallest, and of
  /// equal ones the one written furthest: an arena fills its chunks in turn, and handing it a
  /// partly written one first would leave it resident in full and the next one too.
  void* take(size_t least, size_t& length) {
    size_t best = count_;
    for (size_t i = 0; i < count_; ++i) {
      const Entry& e = entries_[i];
      if (e.length < least || e.length / kFitRatio > least) continue;
      if (best == count_ || e.length < entries_[best].length ||
          (e.length == entries_[best].length && e.written > entries_[best].written)) {
        best = i;
      }
    }
    if (best == count_) return nullptr;
    void* mapping = entries_[best].mapping;
    length = entries_[best].length;
    bytes_ -= length;
    entries_[best] = entries_[--count_];
    return mapping;
  }

  /// Keeps a mapping its user is done with (`written` bytes of it used), or unmaps it when the
  /// cache is full.
  void keep(void* mapping, size_t length, size_t written) {
    if (count_ == kSlots || length > kKeptBytes - bytes_) {
      munmap(mapping, length);
      return;
    }
    entries_[count_++] = Entry{mapping, length, written, generation_};
    bytes_ += length;
  }

  /// Unmaps what was kept before `generation` began.
  void releaseBefore(uint64_t generation) {
    size_t kept = 0;
    for (size_t i = 0; i < count_; ++i) {
      if (entries_[i].generation >= generation) {
        entries_[kept++] = entries_[i];
        continue;
      }
      munmap(entries_[i].mapping, entries_[i].length);
      bytes_ -= entries_[i].length;
    }
    count_ = kept;
  }

 private:
  /// A 5 MB module's arena takes about 64 MiB and its buffers 40 more; larger modules are rare,
  /// and so slow to compile that fresh memory is a small part of their time.
  static constexpr size_t kKeptBytes = size_t(128) << 20;
  static constexpr size_t kFitRatio = 4;
  static constexpr size_t kSlots = 16;
  struct Entry {
    void* mapping;
    size_t length;
    size_t written;
    uint64_t generation;
  };
  Entry entries_[kSlots] = {};
  size_t count_ = 0;
  size_t bytes_ = 0;
  uint64_t generation_ = 0;
};

thread_local MappingCache keptMappings;

/// Small buffers (from malloc) a call is done with, kept on the thread for the next call: a call
/// on a small module takes a handful (its output, its source map's JSON and mappings), and their
/// malloc and free were a few percent of it.
class SmallBlocks {
 public:
  SmallBlocks() = default;
  SmallBlocks(const SmallBlocks&) = delete;
  SmallBlocks& operator=(const SmallBlocks&) = delete;
  ~SmallBlocks() {
    for (size_t i = 0; i < count_; ++i) std::free(entries_[i].block);
  }

  /// A kept block of at least `least` bytes and no more than kFitRatio times that; null when none.
  void* take(size_t least, size_t& capacity) {
    for (size_t i = 0; i < count_; ++i) {
      if (entries_[i].capacity < least || entries_[i].capacity / kFitRatio > least) continue;
      void* block = entries_[i].block;
      capacity = entries_[i].capacity;
      entries_[i] = entries_[--count_];
      return block;
    }
    return nullptr;
  }

  /// Keeps a block; false when it is too large or the slots are full (the caller frees it).
  bool keep(void* block, size_t capacity) {
    if (capacity > kLargest || count_ == kSlots) return false;
    entries_[count_++] = Entry{block, capacity};
    return true;
  }

 private:
  static constexpr size_t kSlots = 8;
  static constexpr size_t kLargest = size_t(256) << 10;
  static constexpr size_t kFitRatio = 8;
  struct Entry {
    void* block;
    size_t capacity;
  };
  Entry entries_[kSlots] = {};
  size_t count_ = 0;
};

thread_local SmallBlocks keptBlocks;
#endif

#if defined(__linux__)
/// A mapping of `length` bytes or more (whole huge pages), or null when the system has none: one
/// kept from an earlier call when one fits, else a fresh one, for which what was kept before
/// `generation` (0: the call now running) goes back first so that it does not add to the call's
/// memory. `length` becomes the mapping's own length.
void* mapLarge(size_t& length, [[maybe_unused]] uint64_t generation = 0) {
#if JSX_KEEP_CHUNKS
  size_t kept = 0;
  if (void* p = keptMappings.take(length, kept)) {
    length = kept;
    return p;
  }
  keptMappings.releaseBefore(generation ? generation : keptMappings.generation());
#endif
  void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) return nullptr;
#if defined(MADV_HUGEPAGE)
  madvise(p, length, MADV_HUGEPAGE);
#endif
  return p;
}

/// Done with a mapping from mapLarge (`written` bytes of it used): kept for the next call, or
/// unmapped where nothing is kept.
void unmapLarge(void* mapping, size_t length, [[maybe_unused]] size_t written) {
#if JSX_KEEP_CHUNKS
  keptMappings.keep(mapping, length, written);
#else
  munmap(mapping, length);
#endif
}
#endif

}  // namespace

void* Arena::allocateSlow(size_t bytes, size_t align) {
#if JSX_KEEP_CHUNKS
  if (!head_) generation_ = keptMappings.beginArena();
#endif
  size_t need = bytes + align + sizeof(Chunk);
  size_t size = nextChunkBytes_;
  if (size < need) size = need;
  // Grow geometrically so a large file needs few chunks, but cap the step.
  if (nextChunkBytes_ < (size_t(8) << 20)) nextChunkBytes_ *= 2;
  Chunk* chunk = nullptr;
  bool mapped = false;
  // What the system holds for the chunk; only `size` of it is used.
  size_t length = size;
#if defined(__linux__)
  if (size >= kMappedChunk) {
    // Whole huge pages: the system aligns only such mappings to them, and an unaligned chunk
    // keeps 4 KiB pages in the partial huge page at each end (up to a thousand faults). The
    // unused tail is never touched, so it costs no memory.
    length = (size + kMappedChunk - 1) & ~(kMappedChunk - 1);
    // A kept mapping may be longer; only `size` of it is room, as with a fresh chunk, so what an
    // arena holds never depends on what was kept.
    if (void* p = mapLarge(length, generation_)) {
      chunk = static_cast<Chunk*>(p);
      mapped = true;
    }
  }
#endif
  if (!chunk) chunk = static_cast<Chunk*>(std::malloc(size));
  if (!chunk) outOfMemory();
  chunk->next = head_;
  chunk->size = length;
  chunk->mapped = mapped;
  head_ = chunk;
  reservedBytes_ += size;
  cursor_ = reinterpret_cast<char*>(chunk + 1);
  limit_ = reinterpret_cast<char*>(chunk) + size;
  uintptr_t p = (reinterpret_cast<uintptr_t>(cursor_) + (align - 1)) & ~(uintptr_t(align) - 1);
  cursor_ = reinterpret_cast<char*>(p + bytes);
  return reinterpret_cast<void*>(p);
}

void LargeBuffer::regrow(size_t bytes) {
#if defined(__linux__)
  if (bytes >= kMappedChunk) {
    // Whole huge pages, as for arena chunks.
    size_t size = (bytes + kMappedChunk - 1) & ~(kMappedChunk - 1);
    void* p = MAP_FAILED;
    if (mapped_) {
      p = mremap(data_, capacity_, size, MREMAP_MAYMOVE);
    } else if (void* mapping = mapLarge(size)) {
      p = mapping;
    }
    if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
      if (mapped_) madvise(p, size, MADV_HUGEPAGE);
#endif
      if (!mapped_ && data_) {
        std::memcpy(p, data_, capacity_);
        std::free(data_);
      }
      data_ = static_cast<char*>(p);
      capacity_ = size;
      mapped_ = true;
      return;
    }
    if (mapped_) outOfMemory();
  }
#endif
#if JSX_KEEP_CHUNKS
  if (!data_) {
    size_t capacity = 0;
    if (void* block = keptBlocks.take(bytes, capacity)) {
      data_ = static_cast<char*>(block);
      capacity_ = capacity;
      return;
    }
  }
#endif
  void* p = std::realloc(data_, bytes);
  if (!p) outOfMemory();
  data_ = static_cast<char*>(p);
  capacity_ = bytes;
}

void LargeBuffer::release() {
#if defined(__linux__)
  if (data_ && mapped_) {
    unmapLarge(data_, capacity_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
    return;
  }
#endif
#if JSX_KEEP_CHUNKS
  if (data_ && keptBlocks.keep(data_, capacity_)) {
    data_ = nullptr;
    capacity_ = 0;
    return;
  }
#endif
  releaseToSystem();
}

void LargeBuffer::releaseToSystem() {
  if (!data_) return;
#if defined(__linux__)
  if (mapped_) {
    munmap(data_, capacity_);
    data_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
    return;
  }
#endif
  std::free(data_);
  data_ = nullptr;
  capacity_ = 0;
}

void Arena::releaseAll() {
#if JSX_KEEP_CHUNKS
  // What the last call left and this one did not take is not wanted: only this call's stay.
  if (head_) keptMappings.releaseBefore(generation_);
#endif
  [[maybe_unused]] Chunk* const newest = head_;
  while (head_) {
    Chunk* next = head_->next;
#if defined(__linux__)
    if (head_->mapped) {
      // The newest chunk is written up to the cursor, those before it to about their end.
      const size_t written =
          head_ == newest ? static_cast<size_t>(cursor_ - reinterpret_cast<char*>(head_)) : head_->size;
      unmapLarge(head_, head_->size, written);
      head_ = next;
      continue;
    }
#endif
    std::free(head_);
    head_ = next;
  }
  cursor_ = limit_ = nullptr;
}

}  // namespace jsx::syntax
