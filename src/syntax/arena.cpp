#include "syntax/arena.h"

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace jsx::syntax {

namespace {

// Chunks from this size on are mapped directly and, on Linux, backed by huge pages where the
// system allows it: a large module touches tens of megabytes once, and 4 KiB page faults were a
// sixth of its compile time.
constexpr size_t kMappedChunk = size_t(2) << 20;

#if JSX_KEEP_CHUNKS
/// The mapped chunks of the last arena to end on this thread, kept for the next one. A build
/// calls once per file and a watcher once per save: without this, a large module faults in and
/// zeroes tens of megabytes of fresh memory on every call (a sixth of its time), while small
/// ones reuse malloc's memory. Only the last arena's chunks stay, at most kKeptBytes of them: an
/// arena that finds none that fits unmaps them before it maps fresh memory, and every arena
/// that ends unmaps those it left, so keeping never raises a call's peak and a big module's
/// memory goes back once any later call ends.
class ChunkCache {
 public:
  ChunkCache() = default;
  ChunkCache(const ChunkCache&) = delete;
  ChunkCache& operator=(const ChunkCache&) = delete;
  ~ChunkCache() { releaseAll(); }

  /// A kept mapping of at least `least` bytes, no more than kFitRatio times that (a small arena
  /// must not hold a big call's memory); null when none fits. Of those, the one written
  /// furthest: an arena fills its chunks in turn, and handing it a partly written one first
  /// would leave it resident in full and the next one too.
  void* take(size_t least, size_t& length) {
    size_t best = count_;
    for (size_t i = 0; i < count_; ++i) {
      const size_t have = entries_[i].length;
      if (have >= least && have / kFitRatio <= least && (best == count_ || entries_[i].written > entries_[best].written)) {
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

  /// Keeps a mapping its arena is done with (`written` bytes of it used), or unmaps it when
  /// the cache is full.
  void keep(void* mapping, size_t length, size_t written) {
    if (count_ == kSlots || length > kKeptBytes - bytes_) {
      munmap(mapping, length);
      return;
    }
    entries_[count_++] = Entry{mapping, length, written};
    bytes_ += length;
  }

  void releaseAll() {
    for (size_t i = 0; i < count_; ++i) munmap(entries_[i].mapping, entries_[i].length);
    count_ = 0;
    bytes_ = 0;
  }

 private:
  /// A 5 MB module's arena takes about 64 MiB; larger modules are rare, and so slow to compile
  /// that fresh memory is a small part of their time.
  static constexpr size_t kKeptBytes = size_t(64) << 20;
  static constexpr size_t kFitRatio = 4;
  static constexpr size_t kSlots = 8;
  struct Entry {
    void* mapping;
    size_t length;
    size_t written;
  };
  Entry entries_[kSlots] = {};
  size_t count_ = 0;
  size_t bytes_ = 0;
};

thread_local ChunkCache keptChunks;
#endif

}  // namespace

void* Arena::allocateSlow(size_t bytes, size_t align) {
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
#if JSX_KEEP_CHUNKS
    size_t kept = 0;
    if (void* p = keptChunks.take(length, kept)) {
      // Already faulted in where an earlier call wrote: all of it is room.
      chunk = static_cast<Chunk*>(p);
      mapped = true;
      size = length = kept;
    }
    // None fits: what is kept goes back first, so the fresh mapping does not add to it.
    if (!chunk) keptChunks.releaseAll();
#endif
    if (!chunk) {
      void* fresh = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (fresh != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
        madvise(fresh, length, MADV_HUGEPAGE);
#endif
        chunk = static_cast<Chunk*>(fresh);
        mapped = true;
      }
    }
  }
#endif
  if (!chunk) chunk = static_cast<Chunk*>(std::malloc(size));
  if (!chunk) throw std::bad_alloc();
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
    } else {
      p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
      madvise(p, size, MADV_HUGEPAGE);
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
    if (mapped_) throw std::bad_alloc();
  }
#endif
  void* p = std::realloc(data_, bytes);
  if (!p) throw std::bad_alloc();
  data_ = static_cast<char*>(p);
  capacity_ = bytes;
}

void LargeBuffer::release() {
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
  // What the last arena left and this one did not take is not wanted: only this one's stay.
  if (head_) keptChunks.releaseAll();
  Chunk* const newest = head_;
#endif
  while (head_) {
    Chunk* next = head_->next;
#if defined(__linux__)
    if (head_->mapped) {
#if JSX_KEEP_CHUNKS
      // The newest chunk is written up to the cursor, those before it to about their end.
      const size_t written =
          head_ == newest ? static_cast<size_t>(cursor_ - reinterpret_cast<char*>(head_)) : head_->size;
      keptChunks.keep(head_, head_->size, written);
#else
      munmap(head_, head_->size);
#endif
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
