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
#if defined(__linux__)
  if (size >= kMappedChunk) {
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p != MAP_FAILED) {
#if defined(MADV_HUGEPAGE)
      madvise(p, size, MADV_HUGEPAGE);
#endif
      chunk = static_cast<Chunk*>(p);
      mapped = true;
    }
  }
#endif
  if (!chunk) chunk = static_cast<Chunk*>(std::malloc(size));
  if (!chunk) throw std::bad_alloc();
  chunk->next = head_;
  chunk->size = size;
  chunk->mapped = mapped;
  head_ = chunk;
  reservedBytes_ += size;
  cursor_ = reinterpret_cast<char*>(chunk + 1);
  limit_ = reinterpret_cast<char*>(chunk) + size;
  uintptr_t p = (reinterpret_cast<uintptr_t>(cursor_) + (align - 1)) & ~(uintptr_t(align) - 1);
  cursor_ = reinterpret_cast<char*>(p + bytes);
  return reinterpret_cast<void*>(p);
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
