// A loopback internet-radio station for tests: each connection reads one
// request and gets the next planned answer (the last plan serves every later
// connection): a paced audio stream with in-stream titles (ICY metadata),
// which can end, stall or never start, or a refusal such as
// "ICY 400 Server Full".
//
//   testsupport::IcyStreamServer server;
//   testsupport::IcyStreamPlan plan = testsupport::IcyStreamPlan::Mp3(frames);
//   plan.titles = {"A - One", "B - Two"};
//   server.SetPlans({plan});
//   ... the code under test connects to server.Url("/stream") ...
#pragma once

#include <afx.h>

#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct IcyStreamPlan
{
    // Sent as given, then the headers, then an empty line.
    std::string statusLine = "ICY 200 OK";
    std::vector<std::pair<std::string, std::string>> headers;
    // Closes the connection after the request without a byte of answer.
    bool closeWithoutAnswer = false;
    // Waits this long after the request before answering.
    DWORD answerDelayMs = 0;

    // The body: these bytes again and again; none when empty.
    std::string audio;
    // A metadata block after every so many audio bytes ("icy-metaint" is
    // added to the headers); 0 sends none.
    size_t metaInterval = 0;
    // Title k (cycling) holds from audio byte k * titleBytes; the block
    // carries the title when it changed and is empty otherwise.
    std::vector<std::string> titles;
    size_t titleBytes = 0;
    // Audio bytes per second, after a first burst of half a second.
    size_t bytesPerSecond = 16000;
    // After so many audio bytes (0: never) the stream closes, or stalls
    // (keeps the connection open and sends nothing more).
    size_t endAfterBytes = 0;
    bool stallAtEnd = false;

    // A stream of MP3 frames with the usual headers of a station.
    static IcyStreamPlan Mp3(const std::string& frames);
    // An answer without a body: "ICY 400 Server Full", "HTTP/1.0 404 Not Found"...
    static IcyStreamPlan Refusal(const std::string& statusLine);
};

class IcyStreamServer
{
public:
    // Listens on a free port of 127.0.0.1; throws std::runtime_error when it cannot.
    IcyStreamServer();
    // Closes every connection and joins its threads.
    ~IcyStreamServer();
    IcyStreamServer(const IcyStreamServer&) = delete;
    IcyStreamServer& operator=(const IcyStreamServer&) = delete;

    unsigned short Port() const { return m_port; }
    CString Url(const char* path) const;
    void SetPlans(std::vector<IcyStreamPlan> plans);
    // The request heads received so far, in order.
    std::vector<std::string> Requests() const;
    // Connections that are open now.
    int OpenConnections() const { return m_open; }
    // Audio bytes (metadata blocks not counted) sent on every connection so far.
    size_t AudioBytesSent() const { return m_audioSent; }

private:
    struct Connection;

    void AcceptLoop();
    void Serve(SOCKET s);
    void Answer(SOCKET s, const IcyStreamPlan& plan);
    bool SendAll(SOCKET s, const std::string& bytes);
    // Sleeps unless the server stops or the peer closes first; false then.
    bool Pause(SOCKET s, DWORD ms);
    static bool PeerClosed(SOCKET s);

    SOCKET m_listen = INVALID_SOCKET;
    unsigned short m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::atomic<int> m_open{0};
    std::atomic<size_t> m_audioSent{0};
    std::thread m_acceptThread;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopSignal;
    std::vector<IcyStreamPlan> m_plans;
    size_t m_served = 0;
    std::vector<std::string> m_requests;
    std::vector<std::unique_ptr<Connection>> m_connections;
};

// A loopback port on which nothing listens (connections are refused).
unsigned short UnusedLoopbackPort();

}  // namespace testsupport
