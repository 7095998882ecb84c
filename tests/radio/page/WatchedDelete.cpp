#include "WatchedDelete.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<const void*> g_watched{nullptr};
std::atomic<int> g_deletes{0};

// True when p is the watched object: counted and kept.
bool CountWatched(void* p)
{
    if (p == nullptr || p != g_watched.load())
        return false;
    ++g_deletes;
    return true;
}

}  // namespace

namespace testsupport {

void WatchDeletes(const void* object)
{
    g_deletes = 0;
    g_watched = object;
}

int WatchedDeletes()
{
    return g_deletes;
}

}  // namespace testsupport

// The default operator new takes its memory from malloc.
void operator delete(void* p) noexcept
{
    if (!CountWatched(p))
        std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    if (!CountWatched(p))
        std::free(p);
}
