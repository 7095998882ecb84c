// Downloads the start of the update list over HTTP on a worker thread, so
// that a slow or silent server never blocks the caller.
#pragma once

#include <afx.h>

#include <memory>
#include <string>
#include <thread>

class UpdateListDownload
{
public:
    enum class State { Running, Done, Failed };

    // Starts the download; timeoutMs bounds the connection and each wait for data.
    UpdateListDownload(const CString& url, DWORD timeoutMs);
    // Stops a running download: its handles are closed and its thread is
    // joined at once when it has ended, else at the process's exit.
    ~UpdateListDownload();
    UpdateListDownload(const UpdateListDownload&) = delete;
    UpdateListDownload& operator=(const UpdateListDownload&) = delete;

    State GetState() const;
    // The list's first bytes (at most kUpdateListLimit) once Done.
    std::string Text() const;

private:
    struct Shared;
    // The worker's part; false on any failure, an HTTP error status included.
    static bool Download(Shared& shared, const std::string& url, DWORD timeoutMs);

    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
};

// The list's address: "Settings"\"UpdateListURL" of the profile, else the
// list on the maker's server.
CString UpdateListUrl();
// The host name of an address; empty when it has none.
CString UpdateListHost(const CString& url);
