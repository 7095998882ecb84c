// Import of playlists into the station list.
#include "StationList.h"

#include "KORFileTool.h"
#include "KorGzip.h"
#include "KorTrace.h"
#include "PlaylistText.h"
#include "PlsFile.h"
#include "RadioProfileKeys.h"
#include "StationAddress.h"

#include <afxwin.h>
#include <memory>

namespace {

enum class PlaylistKind { None, Pls, M3u, Asx };

bool EndsWithNoCase(const CString& text, LPCSTR ending)
{
    const int length = lstrlenA(ending);
    return text.GetLength() >= length && text.Right(length).CompareNoCase(ending) == 0;
}

// Only the ending of the whole text decides, in any case: "LIST.PLS" is a PLS playlist, while
// "list.pls?id=1" is none and is not imported.
PlaylistKind KindOf(const CString& source)
{
    if (EndsWithNoCase(source, ".pls"))
        return PlaylistKind::Pls;
    if (EndsWithNoCase(source, ".m3u"))
        return PlaylistKind::M3u;
    if (EndsWithNoCase(source, ".asx"))
        return PlaylistKind::Asx;
    return PlaylistKind::None;
}

// The default stands for ASX alone, since ImportPlaylist returns before this call when the kind is
// None.
LPCSTR ExtensionOf(PlaylistKind kind)
{
    switch (kind) {
    case PlaylistKind::Pls:
        return "pls";
    case PlaylistKind::M3u:
        return "m3u";
    default:
        return "asx";
    }
}

// "http" covers "https" too, as only the first four characters are compared.
bool IsRemote(const CString& source)
{
    return source.Left(4).CompareNoCase("http") == 0 || source.Left(3).CompareNoCase("ftp") == 0;
}

// Stream types the stream driver can neither play nor record.
bool IsUnrecordableStreamType(const CString& type)
{
    return type.CompareNoCase("ogg") == 0 || type.CompareNoCase("rm") == 0 || type.CompareNoCase("wm") == 0;
}

// A file in the temporary folder, deleted when the object goes.
class TemporaryFile
{
public:
    // The path is empty when no temporary name could be had; users of the object check for that
    // before they write to it.
    explicit TemporaryFile(LPCSTR extension) : m_path(CKORFileTool::GetTempFileName(extension)) {}
    ~TemporaryFile()
    {
        if (!m_path.IsEmpty())
            DeleteFileA(m_path);
    }
    // A copy would delete the same file a second time, perhaps while the other object still uses
    // it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const CString& Path() const { return m_path; }

private:
    CString m_path;
};

bool IsGzipFile(LPCSTR path)
{
    BYTE magic[2] = {};
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return false;
    try {
        // Gzip data starts with the bytes 1F 8B. A file shorter than two bytes fails the length
        // test, and a read error counts as no gzip data.
        return file.Read(magic, sizeof(magic)) == sizeof(magic) && magic[0] == 0x1F && magic[1] == 0x8B;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Downloads a remote playlist into target. A PLS playlist is asked for as
// its compressed copy (the address with ".gz") first; when that copy is
// missing, is not gzip data or does not unpack, the plain address is used.
bool FetchPlaylist(const CString& address, PlaylistKind kind, const CString& target)
{
    if (kind == PlaylistKind::Pls) {
        // The packed copy lives only in this block, so it is deleted before the plain address is
        // tried.
        TemporaryFile packed("gz");
        if (!packed.Path().IsEmpty() && CKORFileTool::DownloadUrlToFile(address + ".gz", packed.Path()) &&
            IsGzipFile(packed.Path()) && KorDecompressGzipFile(packed.Path(), target) == KOR_GZIP_OK)
            return true;
    }
    return CKORFileTool::DownloadUrlToFile(address, target) != FALSE;
}

}  // namespace

// Returns the number of stations added; 0 also stands for an unsupported ending or a failed
// download. The list stays locked throughout, the download included. The found pointer is cleared
// before the first early return, so a caller never reads an old value from it.
int CStationList::ImportPlaylist(LPCSTR source, DWORD favorites, StationEntry** found, std::vector<CString>* refused)
{
    CSingleLock lock(&m_cs, TRUE);
    const BOOL updateAttributes = AfxGetApp()->GetProfileInt(kKorSettingsSection, kRadioUpdateAttributesKey, 0) != 0;
    if (found != nullptr)
        *found = nullptr;
    const CString sourceText(source);
    const PlaylistKind kind = KindOf(sourceText);
    if (kind == PlaylistKind::None)
        return 0;

    CString path = sourceText;
    // Declared outside the block below because the import reads the file later; it is deleted when
    // this method returns.
    std::unique_ptr<TemporaryFile> download;
    if (IsRemote(sourceText)) {
        download = std::make_unique<TemporaryFile>(ExtensionOf(kind));
        if (download->Path().IsEmpty() || !FetchPlaylist(sourceText, kind, download->Path()))
            return 0;
        path = download->Path();
    }

    ImportResult result;
    result.refused = refused;
    switch (kind) {
    case PlaylistKind::Pls:
        // Only the PLS import is given the favourites and the update setting; the other two kinds
        // take neither.
        ImportPlsFile(path, favorites, updateAttributes, result);
        break;
    case PlaylistKind::M3u:
        ImportM3uFile(path, result);
        break;
    default:
        ImportAsxFile(path, result);
        break;
    }
    LetMessagesRun();
    // The messages may have deleted the known station: it is looked up after them.
    if (found != nullptr && !result.known.IsEmpty())
        *found = FindByUrl(result.known);
    return result.added;
}

// Common end of the three imports: each address is checked here before it reaches the list. A null
// from AddStation is taken as "already in the list". Of several known stations the last one stays
// in the result, and that is the one ImportPlaylist looks up for its caller.
void CStationList::ImportStation(StationFields fields, BOOL updateAttributes, ImportResult& result)
{
    // Blanks around the address are the playlist's layout, not the address's.
    fields.m_strFile.Trim(" ");
    if (!IsStationAddress(fields.m_strFile)) {
        KorTrace(KORTRACE_ALL, "Import refused '%s'\n", static_cast<LPCSTR>(fields.m_strFile));
        if (result.refused != nullptr)
            result.refused->push_back(fields.m_strFile);
        return;
    }
    if (AddStation(fields, TRUE, updateAttributes) != nullptr)
        ++result.added;
    else
        result.known = fields.m_strFile;
}

void CStationList::ImportPlsFile(LPCSTR path, DWORD favorites, BOOL updateAttributes, ImportResult& result)
{
    const CPlsFile playlist(path);
    for (int row = 0; row < playlist.GetCount(); ++row) {
        StationFields fields = StationFields::FromPlsRow(playlist, row);
        // Skipped rows are neither counted as added nor reported as refused.
        if (IsUnrecordableStreamType(fields.m_strType))
            continue;
        // The caller's favourite bits replace those read from the row, so a foreign playlist
        // cannot put stations into this list's favourites.
        fields.m_dwFavorites = favorites;
        ImportStation(fields, updateAttributes, result);
    }
}

void CStationList::ImportM3uFile(LPCSTR path, ImportResult& result)
{
    std::vector<std::string> lines;
    if (!ReadPlaylistLines(path, lines))
        return;
    // Only the address comes from the playlist, the other values being the defaults of ForAddress;
    // that is why updating attributes is off.
    for (const CString& address : FindM3uAddresses(lines))
        ImportStation(StationFields::ForAddress(address), FALSE, result);
}

void CStationList::ImportAsxFile(LPCSTR path, ImportResult& result)
{
    std::vector<std::string> lines;
    CString address;
    CString title;
    if (!ReadPlaylistLines(path, lines) || !FindAsxStation(lines, address, title))
        return;
    StationFields fields = StationFields::ForAddress(address);
    // The type filter of the PLS import does not apply here, so the station goes on to the list
    // although its type is "wm".
    fields.m_strType = "wm";
    fields.m_strTitle = title;
    // Replaces the split by track that ForAddress sets: a new file starts every 2000 seconds, that
    // is every 33 minutes and 20 seconds.
    fields.m_nSplitSize = 2000;
    fields.m_nSplitMode = SplitByTime;
    ImportStation(fields, FALSE, result);
}

// Looks at the ending only and accepts null; whether the playlist exists or can be read shows in
// ImportPlaylist.
bool IsImportablePlaylist(LPCSTR source)
{
    return source != nullptr && KindOf(source) != PlaylistKind::None;
}
