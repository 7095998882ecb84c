#include "PlsFile.h"

#include "KorTrace.h"
#include "PlaylistText.h"
#include "ReplacingFileWrite.h"

#include <climits>
#include <cstring>
#include <map>

namespace {

const char* const kKeys[PLS_FIELD_COUNT] = {"File",    "Title",   "Type",   "Genre",     "TitleFormat",
                                            "SplitSize", "SplitMode", "Bitrate", "Offset", "Overlap",
                                            "Rating",  "Favorites", "BlackList"};

// The order of a station's lines in the file: Favorites before Rating.
const int kWriteOrder[PLS_FIELD_COUNT] = {PLS_FILE,    PLS_TITLE,   PLS_TYPE,      PLS_GENRE,  PLS_TITLEFORMAT,
                                          PLS_SPLITSIZE, PLS_SPLITMODE, PLS_BITRATE, PLS_OFFSET, PLS_OVERLAP,
                                          PLS_FAVORITES, PLS_RATING,  PLS_BLACKLIST};

const char kDefaultTitleFormat[] = "%1 - %2";

// The reader ends a value at any of these characters.
const char kValueEnds[] = "\r\n\t\v\f";
const char kBlanks[] = " \t";

int FieldOfKey(const std::string& name)
{
    for (int i = 0; i < PLS_FIELD_COUNT; ++i) {
        if (name == kKeys[i])
            return i;
    }
    return -1;
}

// The decimal number at the start of text; values too large for an int
// become INT_MAX, which lies outside every table.
int EntryNumber(const std::string& text)
{
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(number);
}

// The lines of one station as read; holdsText when any of them had a value.
struct StationLines
{
    std::array<CString, PLS_FIELD_COUNT> row;
    bool holdsText = false;
};

// The "numberofentries" of a section, found by the profile rules: section
// and key in any case, blanks around names and value ignored. damaged when
// the value is not a plain decimal number.
struct EntryCount
{
    int value = 0;
    bool damaged = false;
};

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsCountKey(const std::string& key)
{
    return _stricmp(Trimmed(key).c_str(), "numberofentries") == 0;
}

EntryCount CountOfSection(const std::vector<std::string>& lines, const char* section)
{
    bool inSection = false;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '[') {
            inSection = _stricmp(Trimmed(line.substr(1, line.find(']') - 1)).c_str(), section) == 0;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos || !IsCountKey(line.substr(0, equals)))
            continue;
        const std::string value = Trimmed(line.substr(equals + 1));
        EntryCount count;
        count.value = EntryNumber(value);
        count.damaged = value.empty() || value.find_first_not_of("0123456789") != std::string::npos;
        return count;
    }
    return EntryCount();
}

void StoreStationValue(std::array<CString, PLS_FIELD_COUNT>& row, int field, const CString& value)
{
    switch (field) {
    case PLS_FILE:
        row[PLS_FILE] = value;
        row[PLS_TITLEFORMAT] = kDefaultTitleFormat;
        row[PLS_SPLITMODE] = "3";
        return;
    case PLS_TITLEFORMAT:
        row[field] = value.Find('%') < 0 ? CString(kDefaultTitleFormat) : value;
        return;
    case PLS_SPLITMODE:
        row[field] = value.IsEmpty() ? CString("3") : value;
        return;
    case PLS_OFFSET:
    case PLS_FAVORITES:
    case PLS_RATING:
        row[field] = value.IsEmpty() ? CString("0") : value;
        return;
    case PLS_OVERLAP:
        row[field] = value.IsEmpty() ? CString("10") : value;
        return;
    default:
        row[field] = value;
        return;
    }
}

// A value as the file holds it: the characters that end a value on reading
// become blanks, so that no value can start a line or a section.
std::string FileValue(const CString& value)
{
    std::string text = value.GetString();
    for (char& c : text) {
        if (strchr(kValueEnds, c) != nullptr)
            c = ' ';
    }
    return text;
}

void AppendLine(std::string& text, const std::string& line)
{
    text += line;
    text += "\r\n";
}

}  // namespace

CPlsFile::CPlsFile(LPCSTR path) : m_strPath(path)
{
    Read();
}

void CPlsFile::Read()
{
    const DWORD attributes = GetFileAttributesA(m_strPath);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    std::vector<std::string> lines;
    bool recoded = false;
    if (!ReadPlaylistLines(m_strPath, lines, &recoded)) {
        KorTrace(KORTRACE_ALL, "Error opening PLS file '%s' in CPlsFile ctor\n", static_cast<LPCSTR>(m_strPath));
        m_bUnreadable = true;
        return;
    }
    const EntryCount n = CountOfSection(lines, "playlist");
    const EntryCount m = CountOfSection(lines, "favorites");
    m_bPartial = recoded || n.damaged || m.damaged;
    if (n.value < 1 && m.value < 1) {
        KorTrace(KORTRACE_ALL, "CPlsFile(%s) playlist->numberofentries=%d, favorites->numberofentries=%d\n",
                 static_cast<LPCSTR>(m_strPath), n.value, m.value);
    }

    // Only the entries that the file names are kept, so an announced count
    // costs nothing by itself.
    std::map<int, StationLines> rows;
    std::map<int, CString> favorites;
    bool inFavorites = false;
    for (const std::string& line : lines) {
        if (line.find_first_not_of(kBlanks) == std::string::npos)
            continue;
        if (line[0] == '[') {
            inFavorites = line.size() > 1 && line[1] == 'f';
            continue;
        }
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        if (line[0] == 'n' || IsCountKey(key))
            continue;
        const size_t digit = key.find_first_of("0123456789");
        if (equals == std::string::npos || digit == std::string::npos) {
            m_bPartial = true;
            continue;
        }
        const std::string name = key.substr(0, digit);
        const int number = EntryNumber(key.substr(digit));
        const size_t valueEnd = line.find_first_of(kValueEnds, equals + 1);
        const CString value(line.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1).c_str());
        if (valueEnd != std::string::npos)
            m_bPartial = true;

        // The counts are hints: every numbered entry present is taken, and
        // one beyond its count makes the file read in part.
        if (inFavorites) {
            if (number >= 1 && name == "Favorite")
                favorites[number] = value;
            m_bPartial = m_bPartial || number < 1 || number > m.value || name != "Favorite";
            continue;
        }
        const int field = FieldOfKey(name);
        if (number < 1 || field < 0) {
            m_bPartial = true;
            continue;
        }
        m_bPartial = m_bPartial || number > n.value;
        auto found = rows.find(number);
        if (found == rows.end()) {
            found = rows.emplace(number, StationLines()).first;
            found->second.row[PLS_OVERLAP] = "10";
        }
        StoreStationValue(found->second.row, field, value);
        found->second.holdsText = found->second.holdsText || !value.IsEmpty();
    }

    for (auto& entry : rows) {
        if (!entry.second.row[PLS_FILE].IsEmpty())
            m_rows.push_back(std::move(entry.second.row));
        else if (entry.second.holdsText)
            m_bPartial = true;
    }
    for (auto& entry : favorites) {
        if (!entry.second.IsEmpty())
            m_favorites.push_back(entry.second);
    }
}

const CString& CPlsFile::GetField(int row, int field) const
{
    static const CString empty;
    if (row < 0 || row >= GetCount() || field < 0 || field >= PLS_FIELD_COUNT)
        return empty;
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

HRESULT CPlsFile::SetField(int row, int field, LPCSTR text)
{
    if (row < 0 || row >= GetCount() || field < 0 || field >= PLS_FIELD_COUNT)
        return E_FAIL;
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)] = text;
    return S_OK;
}

void CPlsFile::Reset(int count)
{
    m_rows.assign(static_cast<size_t>(std::max(count, 0)), Row());
}

const CString& CPlsFile::GetFavorite(int index) const
{
    static const CString empty;
    if (index < 0 || index >= GetFavoriteCount())
        return empty;
    return m_favorites[static_cast<size_t>(index)];
}

HRESULT CPlsFile::SetFavorite(int index, LPCSTR name)
{
    if (index < 0 || index >= GetFavoriteCount())
        return E_FAIL;
    m_favorites[static_cast<size_t>(index)] = name;
    return S_OK;
}

HRESULT CPlsFile::AddFavorite(LPCSTR name, int* pCount)
{
    m_favorites.emplace_back(name);
    if (pCount != nullptr)
        *pCount = GetFavoriteCount();
    return S_OK;
}

void CPlsFile::RemoveFavorites(DWORD mask)
{
    std::vector<CString> kept;
    for (size_t p = 0; p < m_favorites.size(); ++p) {
        if ((mask & (1u << (p % 32))) == 0)
            kept.push_back(m_favorites[p]);
    }
    m_favorites.swap(kept);
}

std::string CPlsFile::Format() const
{
    std::string text;
    CString line;
    AppendLine(text, "[favorites]");
    line.Format("numberofentries=%d", GetFavoriteCount());
    AppendLine(text, line.str());
    AppendLine(text, "");
    for (int k = 0; k < GetFavoriteCount(); ++k) {
        line.Format("Favorite%d=", k + 1);
        AppendLine(text, line.str() + FileValue(GetFavorite(k)));
    }
    AppendLine(text, "");
    AppendLine(text, "[playlist]");
    line.Format("numberofentries=%d", GetCount());
    AppendLine(text, line.str());
    AppendLine(text, "");
    for (int i = 0; i < GetCount(); ++i) {
        for (int field : kWriteOrder) {
            line.Format("%s%d=", kKeys[field], i + 1);
            AppendLine(text, line.str() + FileValue(GetField(i, field)));
        }
        AppendLine(text, "");
    }
    return text;
}

HRESULT CPlsFile::Save() const
{
    const std::string text = Format();
    const HRESULT hr = WriteFileReplacing(m_strPath, [&text](CFile& file) {
        file.Write(text.data(), static_cast<UINT>(text.size()));
    });
    if (FAILED(hr))
        return TraceHResult("StationList", __LINE__, E_FAIL);
    return S_OK;
}
