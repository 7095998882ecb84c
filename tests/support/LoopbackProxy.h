#pragma once
// Sends every WinINet request of this process that names an outside host to a
// closed port on the loopback address while it lives, so that a test that
// opens a page of the maker's invented hosts never reaches the network.
#include <windows.h>
#include <wininet.h>

namespace testsupport {

class LoopbackProxy
{
public:
    LoopbackProxy()
    {
        INTERNET_PROXY_INFO info{INTERNET_OPEN_TYPE_PROXY, "127.0.0.1:9", "<local>"};
        InternetSetOptionA(nullptr, INTERNET_OPTION_PROXY, &info, sizeof(info));
    }
    ~LoopbackProxy()
    {
        INTERNET_PROXY_INFO info{INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr};
        InternetSetOptionA(nullptr, INTERNET_OPTION_PROXY, &info, sizeof(info));
    }
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;
};

}  // namespace testsupport
