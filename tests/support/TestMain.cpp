// The main of every test program: no error boxes, a note of the test that
// runs on for long, then GoogleTest.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Names a test that has run for a long time on stderr, once: when ctest ends
// a hung program, the end of its output says where it hung.
class LongTestReporter : public testing::EmptyTestEventListener
{
public:
    LongTestReporter() : m_thread([this] { Watch(); }) {}
    ~LongTestReporter() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    void OnTestStart(const testing::TestInfo& info) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running = std::string(info.test_suite_name()) + "." + info.name();
        ++m_generation;
        m_changed.notify_all();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_running.clear();
        ++m_generation;
        m_changed.notify_all();
    }

private:
    static constexpr std::chrono::seconds kLong{120};

    void Watch()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_ending) {
            const unsigned generation = m_generation;
            if (m_changed.wait_for(lock, kLong, [&] { return m_ending || m_generation != generation; }))
                continue;
            if (!m_running.empty()) {
                std::fprintf(stderr, "[ STILL RUNNING ] %s after %lld s\n", m_running.c_str(),
                             static_cast<long long>(kLong.count()));
                std::fflush(stderr);
            }
            m_changed.wait(lock, [&] { return m_ending || m_generation != generation; });
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::string m_running;
    unsigned m_generation = 0;
    bool m_ending = false;
    std::thread m_thread;
};

}  // namespace

int main(int argc, char** argv)
{
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new LongTestReporter);
    return RUN_ALL_TESTS();
}
