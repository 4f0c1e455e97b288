#include "allocator.h"

#include <cstdlib> // defines __GLIBC__ on the C library that has mallopt
#include <cstring>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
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

void restartWithHugePages(char** argv)
{
#if defined(__GLIBC__) && defined(__linux__)
    constexpr const char* kTunables = "GLIBC_TUNABLES";
    constexpr const char* kHugePages = "glibc.malloc.hugetlb=1";
    constexpr const char* kMarker = "KIVRA_RESTARTED";
    if (std::getenv(kMarker)) {
        // The restarted run: the allocator has read the setting; children do not need it.
        unsetenv(kMarker);
        if (const char* saved = std::getenv("KIVRA_SAVED_TUNABLES")) {
            setenv(kTunables, saved, 1);
            unsetenv("KIVRA_SAVED_TUNABLES");
        } else {
            unsetenv(kTunables);
        }
        return;
    }
    const char* current = std::getenv(kTunables);
    if (current && std::strstr(current, "glibc.malloc.hugetlb"))
        return; // the user chose the allocator's setting
    std::string tunables = current ? std::string(current) + ":" + kHugePages : std::string(kHugePages);
    if (current)
        setenv("KIVRA_SAVED_TUNABLES", current, 1);
    setenv(kTunables, tunables.c_str(), 1);
    setenv(kMarker, "1", 1);
    execv("/proc/self/exe", argv);
    // No restart possible: go on as we are, with the environment as it was.
    unsetenv(kMarker);
    unsetenv("KIVRA_SAVED_TUNABLES");
    if (current)
        setenv(kTunables, current, 1);
    else
        unsetenv(kTunables);
#else
    (void)argv;
#endif
}

} // namespace kivra::platform
