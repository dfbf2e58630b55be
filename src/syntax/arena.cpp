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
    void* p = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
      madvise(p, length, MADV_HUGEPAGE);
#endif
      chunk = static_cast<Chunk*>(p);
      mapped = true;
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
  while (head_) {
    Chunk* next = head_->next;
#if defined(__linux__)
    if (head_->mapped) {
      munmap(head_, head_->size);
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
