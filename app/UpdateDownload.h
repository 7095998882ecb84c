// Downloads the start of the update list over HTTP on a worker thread, so
// that a slow or silent server never blocks the caller.
#pragma once

#include <afx.h>

#include <memory>
#include <string>

class UpdateListDownload
{
public:
    enum class State { Running, Done, Failed };

    // Starts the download; it fails once timeoutMs have passed, however the
    // server sends or withholds its answer.
    UpdateListDownload(const CString& url, DWORD timeoutMs);
    // Never waits: a running download is told to stop and ends on its own
    // thread at its next read or its deadline, whichever comes first.
    ~UpdateListDownload();
    UpdateListDownload(const UpdateListDownload&) = delete;
    UpdateListDownload& operator=(const UpdateListDownload&) = delete;

    State GetState() const;
    // The list's first bytes (at most kUpdateListLimit) once Done.
    std::string Text() const;

private:
    struct Shared;
    // The worker's part; false on any failure, an HTTP error status and the
    // deadline included. Only the worker uses its handles.
    static bool Download(Shared& shared, const std::string& url, ULONGLONG deadline);

    std::shared_ptr<Shared> m_shared;
};

// The list's address: "Settings"\"UpdateListURL" of the profile, else the
// list on the maker's server.
CString UpdateListUrl();
// The host name of an address; empty when it has none.
CString UpdateListHost(const CString& url);
