/*
 * Keeps the processors busy with one spinning thread each, from construction until the destructor
 * has stopped and joined them.
 */
#include "support/CpuLoad.h"

#include <algorithm>

namespace testsupport {

CpuLoad::CpuLoad()
{
    // hardware_concurrency may return 0 when the number is unknown.
    const unsigned count = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned n = 0; n < count; ++n)
        m_threads.emplace_back([this] {
            // Volatile keeps the compiler from dropping the counting.
            volatile unsigned spin = 0;
            while (!m_stop.load(std::memory_order_relaxed))
                spin = spin + 1;
        });
}

CpuLoad::~CpuLoad()
{
    m_stop = true;
    for (std::thread& thread : m_threads)
        thread.join();
}

}  // namespace testsupport
