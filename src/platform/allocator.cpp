#include "allocator.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the C library that has mallopt
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kivra::platform {

void keepFreedMemory()
{
#if defined(__GLIBC__)
    // The heap grows in big steps and keeps that much free at its top (only what is touched
    // counts as resident memory).
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);
#endif
}

void preferHugePages()
{
#if defined(__GLIBC__) && defined(__linux__)
    // Small blocks come from the heap, never from a mapping of their own: allocating them until
    // the heap's end moves makes the heap grow by the top pad at once.
    constexpr size_t kBlock = 16 * 1024;
    constexpr size_t kHugePage = 2 * 1024 * 1024;
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::vector<void*> blocks;
    blocks.reserve(64);
    while (reinterpret_cast<std::uintptr_t>(sbrk(0)) == before && blocks.size() < blocks.capacity())
        blocks.push_back(std::malloc(kBlock));
    for (void* block : blocks)
        std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only whole huge pages can be backed by huge pages; the advice is a wish, its failure harmless.
    const std::uintptr_t start = (before + kHugePage - 1) & ~(kHugePage - 1);
    if (after > start)
        madvise(reinterpret_cast<void*>(start), after - start, MADV_HUGEPAGE);
#endif
}

} // namespace kivra::platform
