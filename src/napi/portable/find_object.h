// What glibc 2.35's _dl_find_object answers, from dl_iterate_phdr (glibc 2.2.5): the loaded
// object holding an address and its exception-handling frame table. Static libgcc's unwinder
// asks it for every frame when an exception is thrown.
#pragma once

#if defined(__linux__)
#include <features.h>  // defines __GLIBC__ on glibc only
#endif
#if defined(__GLIBC__)
#include <link.h>

#include <cstdint>
#include <cstring>

namespace jsx::napi::portable {

/// The fields of glibc's `struct dl_find_object` that the unwinder reads (not the link map: it
/// would take dladdr1, itself a 2.34 symbol, and the unwinder never looks at it).
struct FoundObject {
  void* mapStart = nullptr;
  void* mapEnd = nullptr;
  void* ehFrame = nullptr;
};

namespace detail {
struct FindObjectQuery {
  uintptr_t address;
  FoundObject* out;
  bool found;
};

inline int findObjectCallback(struct dl_phdr_info* info, size_t, void* data) {
  auto* query = static_cast<FindObjectQuery*>(data);
  uintptr_t low = UINTPTR_MAX;
  uintptr_t high = 0;
  bool inside = false;
  const ElfW(Phdr)* ehFrame = nullptr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_GNU_EH_FRAME) ehFrame = &ph;
    if (ph.p_type != PT_LOAD) continue;
    uintptr_t start = info->dlpi_addr + ph.p_vaddr;
    uintptr_t end = start + ph.p_memsz;
    if (start < low) low = start;
    if (end > high) high = end;
    if (query->address >= start && query->address < end) inside = true;
  }
  if (!inside) return 0;
  query->out->mapStart = reinterpret_cast<void*>(low);
  query->out->mapEnd = reinterpret_cast<void*>(high);
  query->out->ehFrame = ehFrame ? reinterpret_cast<void*>(info->dlpi_addr + ehFrame->p_vaddr) : nullptr;
  query->found = true;
  return 1;
}
}  // namespace detail

/// Finds the loaded object that maps `address`; false when none does.
inline bool findObject(const void* address, FoundObject* out) {
  detail::FindObjectQuery query{reinterpret_cast<uintptr_t>(address), out, false};
  dl_iterate_phdr(detail::findObjectCallback, &query);
  return query.found;
}

}  // namespace jsx::napi::portable
#endif
