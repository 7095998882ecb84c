// The extraction page's title list: one entry per scanned disc (a DVD-Video
// or an audio CD with its titles, chapters, audio streams and CDDB names) or
// per file added without a scan; and the list that owns them and scans.
#pragma once

#include <afx.h>
#include <afxtempl.h>

#include <functional>
#include <vector>

// Positions and lengths are in 100-ns units.
struct ConvertChapterInfo
{
    LONGLONG start = 0;
    LONGLONG end = 0;
    CString name;  // empty when the source gives none
};

struct ConvertTitleInfo
{
    // Audio stream names and ids, index-aligned; the placeholder "---" has no id.
    std::vector<CString> audioNames;
    std::vector<DWORD> audioIds;
    LONGLONG start = 0;
    LONGLONG end = 0;
    LONGLONG duration = 0;
    CString text;  // the CDDB artist of an audio-CD title
    std::vector<ConvertChapterInfo> chapters;
};

class CConvertInfoOld : public CObject
{
    DECLARE_SERIAL(CConvertInfoOld)
public:
    explicit CConvertInfoOld(LPCSTR path = "", BYTE scanned = 0);

    // Path, scanned and selected flags only.
    void Serialize(CArchive& ar) override;

    CString m_strPath;
    BYTE m_bSelected = 0;
    BYTE m_bScanned = 0;
    BYTE m_bHasCddb = 0;
    CString m_strArtist;
    CString m_strAlbum;
    CString m_strGenre;
    int m_nYear = 1900;
    std::vector<ConvertTitleInfo> m_titles;
    GUID m_sourceKind = GUID_NULL;  // DSLIB_SOURCE_DVD_VIDEO or DSLIB_SOURCE_AUDIO_CD
};

// What the scan asks about a DVD's copy protection; tests answer themselves.
struct DiscProtectionProbe
{
    DiscProtectionProbe();
    // 1 when the disc of the path is protected.
    std::function<int(LPCSTR path)> isProtected;
    // Whether the title-set reader that reads protected discs is installed.
    std::function<bool()> titleReaderPresent;
};

class CConvertInfoListOld : public CObject
{
    DECLARE_SERIAL(CConvertInfoListOld)
public:
    explicit CConvertInfoListOld(BYTE flag = 0);
    ~CConvertInfoListOld() override;
    CConvertInfoListOld(const CConvertInfoListOld&) = delete;
    CConvertInfoListOld& operator=(const CConvertInfoListOld&) = delete;

    // The marker only; the entries are not archived.
    void Serialize(CArchive& ar) override;

    // Whether the scan tells the user why a source cannot be read.
    enum class Messages { Shown, Silent };

    // Replaces the content by at most one scanned entry. E_ACCESSDENIED
    // comes from a DVD of another region.
    HRESULT ScanDisc(LPCSTR path, Messages messages = Messages::Shown);
    // One unscanned entry per path.
    void AddFileEntries(const CStringArray& paths);
    // Deletes every entry.
    void RemoveAll();
    // Null when the list is empty.
    CConvertInfoOld* GetFirstEntry() const;

    CTypedPtrList<CObList, CConvertInfoOld*> m_entries;
    BYTE m_flag;
    DiscProtectionProbe m_protection;
};
