#include "allocator.h"

#include <atomic>
#include <cstdint>
#include <cstdlib> // defines __GLIBC__ on the C library that has mallopt
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace kivra::platform {

namespace {

std::atomic<bool> hugePages{false};
std::uintptr_t mainHeapStart = 0;

} // namespace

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
    // The workers read file after file side by side: one heap of their own between them (each
    // thread with a heap of its own would fault each one in anew), advised as it is first used.
    mallopt(M_ARENA_MAX, 2);
    mainHeapStart = before;
    hugePages = true;
#endif
}

void preferHugePagesOnThisThread()
{
#if defined(__GLIBC__) && defined(__linux__)
    if (!hugePages)
        return;
    // A heap of a thread is a reserved region of 64 MiB aligned to its size (the C library's
    // HEAP_MAX_SIZE on 64-bit systems), grown within it; a block from it tells where it is. A
    // block from the main heap, which has its advice already, is left alone.
    constexpr std::uintptr_t kThreadHeap = 64 * 1024 * 1024;
    void* probe = std::malloc(64);
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    if (sizeof(void*) != 8 || (at >= mainHeapStart && at < reinterpret_cast<std::uintptr_t>(sbrk(0))))
        return;
    madvise(reinterpret_cast<void*>(at & ~(kThreadHeap - 1)), kThreadHeap, MADV_HUGEPAGE);
#endif
}

} // namespace kivra::platform
