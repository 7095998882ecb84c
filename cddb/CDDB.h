// CDDB lookup of an audio CD: disc id, query and read over HTTP/1.0, and the
// xmcd record parser. Every call blocks on the caller's thread.
#pragma once

#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

// A CDDB server's cddb.cgi interface.
struct CDDBSite
{
    std::string host;
    int port = 80;
    std::string path = "/~cddb/cddb.cgi";
};

// A position on the disc; 75 frames per second.
struct CCDDBTrackPosition
{
    int minute = 0;
    int second = 0;
    int frame = 0;
};

// One match of a query.
struct CCDDBQueryResult
{
    std::string category;
    DWORD discId = 0;
    std::string artist;
    std::string title;

    // "category discid artist / title"; false when the line is not a match
    // (the category must be one word of letters, the id 8 hex digits).
    bool Parse(const std::string& line);
};

struct CDDBDiscRecord
{
    std::vector<DWORD> frameOffsets;
    DWORD discLength = 0;  // seconds
    DWORD revision = 0;
    std::string submitClient;
    std::string submitVersion;
    std::string submitComment;
    DWORD discId = 0;
    std::string artist;
    std::string title;
    std::vector<std::string> trackTitles;
    std::string extendedData;
    std::vector<std::string> extendedTrackData;
    std::vector<DWORD> playOrder;
    DWORD year = 0;
    std::string genre;
};

// Where the table of contents comes from: the starts of tracks 1..n and,
// last, the lead-out.
class ICDDBTableOfContents
{
public:
    virtual ~ICDDBTableOfContents() = default;
    // drive may be null for the default device; error receives the device's
    // error code on failure.
    virtual bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error) = 0;
};

// The table of contents through the MCI "cdaudio" device.
class CMciTableOfContents : public ICDDBTableOfContents
{
public:
    bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error) override;
};

class CCDDB
{
public:
    enum class ResponseKind { Query, Read };

    // Without a source the MCI device is used.
    explicit CCDDB(ICDDBTableOfContents* toc = nullptr);
    virtual ~CCDDB() = default;

    bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions);
    static DWORD ComputeDiscId(const std::vector<CCDDBTrackPosition>& positions);
    bool GetDriveDiscId(const char* drive, DWORD& discId);
    bool Query(const CDDBSite& site, DWORD discId, const std::vector<CCDDBTrackPosition>& positions,
               std::vector<CCDDBQueryResult>& matches);
    bool Read(const CDDBSite& site, DWORD discId, const std::string& category, CDDBDiscRecord& record);

    // The text after the HTTP header; sets the last error on failure.
    bool ParseQueryResponse(const std::string& body, std::vector<CCDDBQueryResult>& matches);
    bool ParseReadResponse(const std::string& body, CDDBDiscRecord& record);
    // An xmcd record; false (WSAEPROTONOSUPPORT) when it lacks a required part.
    static bool ParseRecord(const std::string& text, CDDBDiscRecord& record);

    virtual std::string GetHelloCommand();
    virtual std::string GetUserName();
    virtual std::string GetHostName();
    // Reads until the terminator; answers are capped at MaxAnswer bytes. A
    // read fails with WSAETIMEDOUT after the time-out without a byte, and
    // when the whole answer has not come within the answer limit.
    virtual bool ReadResponse(SOCKET s, const char* terminator, std::string& buffer, size_t chunk, ResponseKind kind);

    const std::string& LastResponse() const { return m_lastResponse; }
    DWORD LastError() const { return m_lastError; }
    void SetTimeout(DWORD ms) { m_timeoutMs = ms; }
    void SetAnswerLimit(DWORD ms) { m_answerLimitMs = ms; }

    static constexpr size_t MaxAnswer = 64 * 1024;
    static constexpr int MaxTrack = 99;

private:
    bool Exchange(const CDDBSite& site, const std::string& request, ResponseKind kind, std::string& answer);

    ICDDBTableOfContents* m_toc;
    CMciTableOfContents m_mci;
    std::string m_lastResponse;
    DWORD m_lastError = 0;
    DWORD m_timeoutMs = 2000;
    DWORD m_answerLimitMs = 10000;
    const char* m_clientName = "MfcCDDB";
    const char* m_clientVersion = "1.27";
    int m_protocolLevel = 5;
};
