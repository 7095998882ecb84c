// The disc scan: a DVD-Video's or an audio CD's titles, chapters and audio
// streams through the media detector, and an audio CD's names from CDDB.
#include "ConvertInfoOld.h"

#include <afxwin.h>

#include "../ConversionResource.h"
#include "DiscTableOfContents.h"
#include "ExtractCddbSite.h"
#include "ExtractDiscTitles.h"
#include "ExtractScanResource.h"

#include <DSLibGraphHelpers.h>
#include <DSLibPlayerMediaDetector.h>
#include <DShowComPtr.h>
#include <KorTrace.h>

#include <memory>
#include <optional>

namespace {

const char kSource[] = "ConvertInfoListOld";

// Winsock for the CDDB exchange.
class SocketLayer
{
public:
    SocketLayer() : m_started(WSAStartup(MAKEWORD(2, 2), &m_data) == 0) {}
    ~SocketLayer()
    {
        // Only a successful WSAStartup may be paired with WSACleanup. Copying is deleted so that
        // the pair runs once.
        if (m_started)
            WSACleanup();
    }
    SocketLayer(const SocketLayer&) = delete;
    SocketLayer& operator=(const SocketLayer&) = delete;
    bool Started() const { return m_started; }

private:
    WSADATA m_data{};
    bool m_started;
};

// The CDDB record of the disc in the path's drive, when the server has one.
std::optional<CDDBDiscRecord> LookUpCddb(LPCSTR path, CDiscTableOfContents& toc)
{
    // Needs a path that starts with a drive, such as "D:\"; of that only "D:" is used. Any other
    // form ends here without a lookup.
    const CString text(path);
    if (text.GetLength() < 2 || text[1] != ':')
        return std::nullopt;
    const CString drive = text.Left(2);
    CCDDB cddb(&toc);
    DWORD discId = 0;
    std::vector<CCDDBTrackPosition> positions;
    std::vector<CCDDBQueryResult> matches;
    const CDDBSite site = ExtractCddbSite();
    // The order matters: the disc id and the track positions are inputs of the query, and its
    // matches must not be empty before matches[0] is read. With several matches the first is
    // taken.
    if (!cddb.GetDriveDiscId(drive, discId) || !cddb.ReadToc(drive, positions) ||
        !cddb.Query(site, discId, positions, matches) || matches.empty())
        return std::nullopt;
    CDDBDiscRecord record;
    if (!cddb.Read(site, matches[0].discId, matches[0].category, record))
        return std::nullopt;
    return record;
}

}  // namespace

// S_OK does not promise an entry: a protected disc without the title reader, one that cannot be
// analysed, or a failed Winsock start also end with S_OK and an empty list, so callers have to
// check GetFirstEntry for null. The old entries are gone in every case, because the list is
// emptied first.
HRESULT CConvertInfoListOld::ScanDisc(LPCSTR path, Messages messages)
{
    const auto tell = [messages](UINT text, UINT type) {
        if (messages == Messages::Shown)
            AfxMessageBox(text, type);
    };
    RemoveAll();
    HRESULT hr = S_OK;
    CDSLibPlayerMediaDetector detector(&hr);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    ComPtr<IPlayerMediaAnalyzer> analyzer;
    hr = detector.QueryInterface(IID_IPlayerMediaAnalyzer, analyzer.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);

    if (m_protection.isProtected(path) == 1 && !m_protection.titleReaderPresent()) {
        tell(IDS_CONVERT_DVD_PROTECTED, MB_OK);
        return S_OK;
    }

    WCHAR widePath[MAX_PATH * 2] = {};
    hr = DSLibAnsiToWide(widePath, MAX_PATH * 2, path);
    if (SUCCEEDED(hr))
        hr = analyzer->Analyse(widePath, 0);
    if (FAILED(hr)) {
        TraceHResult(kSource, __LINE__, hr);
        tell(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
        return S_OK;
    }

    DSLibSourceKind kind = GUID_NULL;
    hr = analyzer->GetSourceKind(&kind);
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    const bool audioCd = kind == DSLibSourceKindAudioCd;
    if (kind != DSLibSourceKindDvdVideo && !audioCd) {
        tell(IDS_EXTRACT_CANNOT_LOAD_DISC, MB_ICONERROR);
        return TraceHResult(kSource, __LINE__, E_FAIL);
    }

    // The unique_ptr frees the half-filled entry on each early return; the list takes ownership
    // only at the end, when the titles have been read.
    auto entry = std::make_unique<CConvertInfoOld>(path, 1);
    std::optional<CDDBDiscRecord> record;
    if (audioCd) {
        // Winsock has to run for the whole lookup and is released at the end of this block; the
        // record is a value and outlives it.
        const SocketLayer sockets;
        if (!sockets.Started())
            return S_OK;
        CDiscTableOfContents toc;
        record = LookUpCddb(path, toc);
        if (toc.TrackFilesRefused())
            tell(IDS_EXTRACT_INVALID_TRACK_TABLE, MB_ICONWARNING);
    }
    ComPtr<IPlayerDVDInfo> disc;
    hr = detector.QueryInterface(IID_IPlayerDVDInfo, disc.PutVoid());
    if (FAILED(hr))
        return TraceHResult(kSource, __LINE__, hr);
    // A null record stands for a DVD or for a CD without a CDDB answer.
    hr = ExtractReadDiscTitles(*disc.Get(), audioCd, record ? &*record : nullptr, *entry);
    if (FAILED(hr))
        return hr;
    entry->m_sourceKind = kind;
    m_entries.AddTail(entry.release());
    return S_OK;
}
