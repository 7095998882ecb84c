// A TCP connection of the stream's thread: every wait ends early when the
// stop event is set, so that a stop never waits for the network, and a wait
// for data also when the command event is set.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>

class CStreamSocket
{
public:
    enum class Result { Ok, Stopped, Command, Timeout, Refused, Unreachable, Closed, Failed };

    // Both events stay the caller's; stop is manual-reset, command auto-reset.
    CStreamSocket(HANDLE stop, HANDLE command);
    ~CStreamSocket();
    CStreamSocket(const CStreamSocket&) = delete;
    CStreamSocket& operator=(const CStreamSocket&) = delete;

    // Connects to the first address of the host that answers.
    Result Connect(const std::string& host, unsigned short port, DWORD timeoutMs);
    Result Send(const std::string& data, DWORD timeoutMs);
    // Largest read: a read that fills it leaves more waiting.
    static const size_t kReadBytes = 65536;

    // Waits for data and appends what has arrived, up to kReadBytes (at
    // least one byte on Ok); Command when the command event came first.
    Result Receive(std::string& data, DWORD timeoutMs);
    // Waits for the stop or the command event only: Timeout when neither came.
    Result Pause(DWORD timeoutMs);
    void Close();

private:
    // Waits for network events of the socket, the stop event and, when
    // asked, the command event.
    Result Wait(DWORD timeoutMs, long wanted, int* error, bool command);

    HANDLE m_stop;
    HANDLE m_command;
    WSAEVENT m_event = WSA_INVALID_EVENT;
    SOCKET m_socket = INVALID_SOCKET;
    bool m_winsock = false;
};
