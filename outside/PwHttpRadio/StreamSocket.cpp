/*
 * Runs one TCP connection on a non-blocking socket whose network events are tied to m_event.
 * Connect, Send and Receive try the socket call first and go to Wait only when it would block,
 * then act on the result or try again. Wait watches the stop event alongside the network, and the
 * command event only for Receive. Pause uses the two caller's events alone, so it needs no
 * connection. Connect has to succeed before Send or Receive can move data.
 */
#include "StreamSocket.h"

#include <ws2tcpip.h>

namespace {

CStreamSocket::Result ConnectError(int error)
{
    switch (error) {
    case WSAECONNREFUSED:
        return CStreamSocket::Result::Refused;
    case WSAETIMEDOUT:
        return CStreamSocket::Result::Timeout;
    default:
        return CStreamSocket::Result::Unreachable;
    }
}

}  // namespace

CStreamSocket::CStreamSocket(HANDLE stop, HANDLE command) : m_stop(stop), m_command(command)
{
    WSADATA data;
    // A failed start is only remembered here; Connect then returns Failed, and the destructor
    // leaves out the cleanup that must pair with a successful start.
    m_winsock = WSAStartup(MAKEWORD(2, 2), &data) == 0;
    m_event = WSACreateEvent();
}

CStreamSocket::~CStreamSocket()
{
    Close();
    if (m_event != WSA_INVALID_EVENT)
        WSACloseEvent(m_event);
    if (m_winsock)
        WSACleanup();
}

void CStreamSocket::Close()
{
    // Connect and the destructor call this without knowing whether a socket is open, so a second
    // call does nothing.
    if (m_socket == INVALID_SOCKET)
        return;
    closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

CStreamSocket::Result CStreamSocket::Wait(DWORD timeoutMs, long wanted, int* error, bool command)
{
    // When several events are set the lowest index wins, so stop goes before network data and data
    // before a command. The command event is last so that a count of 2 leaves it out; being
    // auto-reset, it then stays set for a later Receive or Pause.
    const HANDLE handles[3] = {m_stop, m_event, m_command};
    const DWORD waited = WaitForMultipleObjects(command ? 3 : 2, handles, FALSE, timeoutMs);
    if (waited == WAIT_OBJECT_0)
        return Result::Stopped;
    if (waited == WAIT_OBJECT_0 + 2)
        return Result::Command;
    if (waited == WAIT_TIMEOUT)
        return Result::Timeout;
    if (waited != WAIT_OBJECT_0 + 1)
        return Result::Failed;
    WSANETWORKEVENTS events = {};
    // Also resets m_event, which would otherwise stay set and end the next wait at once.
    if (WSAEnumNetworkEvents(m_socket, m_event, &events) != 0)
        return Result::Failed;
    if (error) {
        *error = 0;
        // Error codes are indexed by the bit number of the event: FD_CONNECT is 1 << 4, so its
        // error is in iErrorCode[4].
        for (int bit = 0; bit < FD_MAX_EVENTS; ++bit)
            if ((events.lNetworkEvents & wanted & (1 << bit)) && events.iErrorCode[bit] != 0)
                *error = events.iErrorCode[bit];
    }
    return Result::Ok;
}

CStreamSocket::Result CStreamSocket::Connect(const std::string& host, unsigned short port, DWORD timeoutMs)
{
    Close();
    if (!m_winsock || m_event == WSA_INVALID_EVENT)
        return Result::Failed;
    addrinfo hints = {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return Result::Unreachable;

    const DWORD start = GetTickCount();
    Result result = Result::Unreachable;
    for (addrinfo* address = found; address; address = address->ai_next) {
        // All addresses share one time budget: with 10000 ms, a first address refused after 3000
        // leaves 7000 for the second. The unsigned difference stays right when the tick count
        // wraps.
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs) {
            result = Result::Timeout;
            break;
        }
        m_socket = socket(address->ai_family, address->ai_socktype, address->ai_protocol);
        if (m_socket == INVALID_SOCKET)
            continue;
        // Event selection makes the socket non-blocking.
        if (WSAEventSelect(m_socket, m_event, FD_CONNECT | FD_READ | FD_WRITE | FD_CLOSE) != 0) {
            Close();
            result = Result::Failed;
            continue;
        }
        int error = 0;
        if (connect(m_socket, address->ai_addr, static_cast<int>(address->ai_addrlen)) != 0) {
            error = WSAGetLastError();
            if (error == WSAEWOULDBLOCK) {
                error = 0;
                result = Wait(timeoutMs - spent, FD_CONNECT, &error, false);
                // These end the whole attempt, while a refused or unreachable address only moves
                // on to the next one.
                if (result == Result::Stopped || result == Result::Timeout || result == Result::Failed) {
                    Close();
                    break;
                }
            }
        }
        if (error == 0) {
            result = Result::Ok;
            break;
        }
        result = ConnectError(error);
        Close();
    }
    freeaddrinfo(found);
    return result;
}

CStreamSocket::Result CStreamSocket::Send(const std::string& data, DWORD timeoutMs)
{
    size_t sent = 0;
    while (sent < data.size()) {
        const int n = send(m_socket, data.data() + sent, static_cast<int>(data.size() - sent), 0);
        if (n > 0) {
            // A send may take only part of the data, so the loop goes on behind what was accepted.
            sent += static_cast<size_t>(n);
            continue;
        }
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return Result::Closed;
        // The timeout counts afresh for each wait, not for the whole of the data.
        const Result waited = Wait(timeoutMs, FD_WRITE | FD_CLOSE, nullptr, false);
        if (waited != Result::Ok)
            return waited;
    }
    return Result::Ok;
}

CStreamSocket::Result CStreamSocket::Receive(std::string& data, DWORD timeoutMs)
{
    if (m_socket == INVALID_SOCKET)
        return Result::Closed;
    const DWORD start = GetTickCount();
    for (;;) {
        const size_t at = data.size();
        // Grows by the largest read and is cut back to what arrived, so earlier content stays and
        // a failed read adds nothing.
        data.resize(at + kReadBytes);
        const int n = recv(m_socket, &data[at], static_cast<int>(kReadBytes), 0);
        data.resize(at + (n > 0 ? static_cast<size_t>(n) : 0));
        if (n > 0)
            return Result::Ok;
        if (n == 0)
            return Result::Closed;
        const int error = WSAGetLastError();
        if (error != WSAEWOULDBLOCK)
            return error == WSAECONNRESET || error == WSAECONNABORTED ? Result::Closed : Result::Failed;
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return Result::Timeout;
        // Ok means only that some network event came; the loop reads again to learn whether it was
        // data or the end.
        const Result waited = Wait(timeoutMs - spent, FD_READ | FD_CLOSE, nullptr, true);
        if (waited != Result::Ok)
            return waited;
    }
}

CStreamSocket::Result CStreamSocket::Pause(DWORD timeoutMs)
{
    const HANDLE handles[2] = {m_stop, m_command};
    switch (WaitForMultipleObjects(2, handles, FALSE, timeoutMs)) {
    case WAIT_OBJECT_0:
        return Result::Stopped;
    case WAIT_OBJECT_0 + 1:
        return Result::Command;
    case WAIT_TIMEOUT:
        return Result::Timeout;
    default:
        return Result::Failed;
    }
}
