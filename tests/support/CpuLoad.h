// A busy machine for the length of a test: threads that spin on every
// processor until the object ends.
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace testsupport {

class CpuLoad
{
public:
    CpuLoad();
    ~CpuLoad();
    CpuLoad(const CpuLoad&) = delete;
    CpuLoad& operator=(const CpuLoad&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::vector<std::thread> m_threads;
};

}  // namespace testsupport
