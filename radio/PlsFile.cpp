#include "PlsFile.h"

#include "KorTrace.h"
#include "PlaylistText.h"
#include "ReplacingFileWrite.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <string_view>

namespace {

constexpr std::string_view kKeys[PLS_FIELD_COUNT] = {"File",      "Title",     "Type",     "Genre",  "TitleFormat",
                                                     "SplitSize", "SplitMode", "Bitrate",  "Offset", "Overlap",
                                                     "Rating",    "Favorites", "BlackList"};

// The order of a station's lines in the file: Favorites before Rating.
const int kWriteOrder[PLS_FIELD_COUNT] = {PLS_FILE,      PLS_TITLE,     PLS_TYPE,     PLS_GENRE,  PLS_TITLEFORMAT,
                                          PLS_SPLITSIZE, PLS_SPLITMODE, PLS_BITRATE,  PLS_OFFSET, PLS_OVERLAP,
                                          PLS_FAVORITES, PLS_RATING,    PLS_BLACKLIST};

const char kDefaultTitleFormat[] = "%1 - %2";

// The reader ends a value at any of these characters.
const char kValueEnds[] = "\r\n\t\v\f";
const char kBlanks[] = " \t";

int FieldOfKey(std::string_view name)
{
    for (int i = 0; i < PLS_FIELD_COUNT; ++i) {
        if (name == kKeys[i])
            return i;
    }
    return -1;
}

// The decimal number at the start of text; values too large for an int
// become INT_MAX, which lies outside every table.
int EntryNumber(std::string_view text)
{
    long long number = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        number = std::min<long long>(number * 10 + (c - '0'), INT_MAX);
    }
    return static_cast<int>(number);
}

// A station line as read: its number, its field and its value in the file's text.
struct StationValue
{
    int number;
    int field;
    std::string_view value;
};

// The "numberofentries" of a section, found by the profile rules: section
// and key in any case, blanks around names and value ignored. damaged when
// the value is not a plain decimal number.
struct EntryCount
{
    bool found = false;
    int value = 0;
    bool damaged = false;
};

std::string_view Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return std::string_view();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool EqualsNoCase(std::string_view text, const char* word)
{
    const size_t length = strlen(word);
    if (text.size() != length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        if (tolower(static_cast<unsigned char>(text[i])) != tolower(static_cast<unsigned char>(word[i])))
            return false;
    }
    return true;
}

const char kCountKey[] = "numberofentries";

bool IsCountKey(std::string_view key)
{
    // Most keys are shorter: they need no trimming.
    return key.size() >= sizeof(kCountKey) - 1 && EqualsNoCase(Trimmed(key), kCountKey);
}

// The first count of a section wins.
void TakeCount(EntryCount& count, std::string_view text)
{
    if (count.found)
        return;
    const std::string_view value = Trimmed(text);
    count.found = true;
    count.value = EntryNumber(value);
    count.damaged = value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos;
}

// The text as far as a C string would hold it: up to its first NUL.
CString TextOf(std::string_view text)
{
    return CString(text.data(), static_cast<int>(std::min(text.size(), text.find('\0'))));
}

void StoreStationValue(std::array<CString, PLS_FIELD_COUNT>& row, int field, CString value)
{
    switch (field) {
    case PLS_FILE:
        row[PLS_FILE] = std::move(value);
        row[PLS_TITLEFORMAT] = kDefaultTitleFormat;
        row[PLS_SPLITMODE] = "3";
        return;
    case PLS_TITLEFORMAT:
        row[field] = value.Find('%') < 0 ? CString(kDefaultTitleFormat) : std::move(value);
        return;
    case PLS_SPLITMODE:
        row[field] = value.IsEmpty() ? CString("3") : std::move(value);
        return;
    case PLS_OFFSET:
    case PLS_FAVORITES:
    case PLS_RATING:
        row[field] = value.IsEmpty() ? CString("0") : std::move(value);
        return;
    case PLS_OVERLAP:
        row[field] = value.IsEmpty() ? CString("10") : std::move(value);
        return;
    default:
        row[field] = std::move(value);
        return;
    }
}

// "<key><number>=<value>" and a line end. The characters that end a value on
// reading become blanks, so that no value can start a line or a section.
void AppendEntry(std::string& text, std::string_view key, int number, const CString& value)
{
    text += key;
    text += std::to_string(number);
    text += '=';
    const size_t start = text.size();
    text += value.GetString();
    for (size_t i = FindAnyOf(text, kValueEnds, start); i != std::string::npos; i = FindAnyOf(text, kValueEnds, i + 1))
        text[i] = ' ';
    text += "\r\n";
}

void AppendLine(std::string& text, const char* line)
{
    text += line;
    text += "\r\n";
}

// Appends a row for each station of the lines read, made from its lines in
// the order of the file; true when a station without an address lost values.
bool AppendStationRows(std::vector<StationValue>& values, std::vector<std::array<CString, PLS_FIELD_COUNT>>& rows)
{
    // In the order of their numbers, a station's lines in the order of the file.
    const auto byNumber = [](const StationValue& a, const StationValue& b) { return a.number < b.number; };
    if (!std::is_sorted(values.begin(), values.end(), byNumber))
        std::stable_sort(values.begin(), values.end(), byNumber);
    size_t stations = 0;
    for (size_t i = 0; i < values.size(); ++i)
        stations += i == 0 || values[i].number != values[i - 1].number ? 1 : 0;
    rows.reserve(rows.size() + stations);
    bool lost = false;

    for (size_t i = 0; i < values.size();) {
        std::array<CString, PLS_FIELD_COUNT> row;
        row[PLS_OVERLAP] = "10";
        bool holdsText = false;
        const int number = values[i].number;
        for (; i < values.size() && values[i].number == number; ++i) {
            CString value = TextOf(values[i].value);
            holdsText = holdsText || !value.IsEmpty();
            StoreStationValue(row, values[i].field, std::move(value));
        }
        if (!row[PLS_FILE].IsEmpty())
            rows.push_back(std::move(row));
        else
            lost = lost || holdsText;
    }
    return lost;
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
    std::string text;
    bool signature = false;
    if (!ReadPlaylistText(m_strPath, text, &signature)) {
        KorTrace(KORTRACE_ALL, "Error opening PLS file '%s' in CPlsFile ctor\n", static_cast<LPCSTR>(m_strPath));
        m_bUnreadable = true;
        return;
    }
    bool loneCr = false;
    const std::vector<std::string_view> lines = SplitPlaylistLines(text, &loneCr);
    m_bPartial = signature || loneCr;

    // One pass: the counts may stand anywhere, so the entries are held
    // against them at the end. Only the entries that the file names are
    // kept, so an announced count costs nothing by itself.
    EntryCount n;
    EntryCount m;
    EntryCount* countSection = nullptr;
    int lastStation = 0;
    int lastFavorite = 0;
    std::vector<StationValue> values;
    values.reserve(lines.size());
    std::map<int, CString> favorites;
    bool inFavorites = false;
    for (const std::string_view line : lines) {
        if (!line.empty() && line[0] == '[') {
            const std::string_view section = Trimmed(line.substr(1, line.find(']') - 1));
            countSection = EqualsNoCase(section, "playlist") ? &n : EqualsNoCase(section, "favorites") ? &m : nullptr;
            inFavorites = line.size() > 1 && line[1] == 'f';
            continue;
        }
        if (line.empty() ||
            ((line[0] == ' ' || line[0] == '\t') && line.find_first_not_of(kBlanks) == std::string_view::npos))
            continue;
        const size_t equals = line.find('=');
        const std::string_view key = line.substr(0, equals);
        if (IsCountKey(key)) {
            if (countSection != nullptr && equals != std::string_view::npos)
                TakeCount(*countSection, line.substr(equals + 1));
            continue;
        }
        if (line[0] == 'n')
            continue;
        const size_t digit = FindAnyOf(key, "0123456789");
        if (equals == std::string_view::npos || digit == std::string_view::npos) {
            m_bPartial = true;
            continue;
        }
        const std::string_view name = key.substr(0, digit);
        const int number = EntryNumber(key.substr(digit));
        const size_t valueEnd = FindAnyOf(line, kValueEnds, equals + 1);
        const std::string_view value = line.substr(
            equals + 1, valueEnd == std::string_view::npos ? valueEnd : valueEnd - equals - 1);
        if (valueEnd != std::string_view::npos)
            m_bPartial = true;

        // The counts are hints: every numbered entry present is taken, and
        // one beyond its count makes the file read in part.
        if (inFavorites) {
            if (number >= 1 && name == "Favorite")
                favorites[number] = TextOf(value);
            m_bPartial = m_bPartial || number < 1 || name != "Favorite";
            lastFavorite = std::max(lastFavorite, number);
            continue;
        }
        const int field = FieldOfKey(name);
        if (number < 1 || field < 0) {
            m_bPartial = true;
            continue;
        }
        lastStation = std::max(lastStation, number);
        values.push_back({number, field, value});
    }
    m_bPartial = m_bPartial || n.damaged || m.damaged || lastStation > n.value || lastFavorite > m.value;
    if (n.value < 1 && m.value < 1) {
        KorTrace(KORTRACE_ALL, "CPlsFile(%s) playlist->numberofentries=%d, favorites->numberofentries=%d\n",
                 static_cast<LPCSTR>(m_strPath), n.value, m.value);
    }

    m_bPartial = AppendStationRows(values, m_rows) || m_bPartial;
    for (auto& entry : favorites) {
        if (!entry.second.IsEmpty())
            m_favorites.push_back(std::move(entry.second));
    }
}

const CString& CPlsFile::GetField(int row, int field) const
{
    static const CString empty;
    if (row < 0 || row >= GetCount() || field < 0 || field >= PLS_FIELD_COUNT)
        return empty;
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)];
}

CString CPlsFile::TakeField(int row, int field)
{
    if (row < 0 || row >= GetCount() || field < 0 || field >= PLS_FIELD_COUNT)
        return CString();
    return std::move(m_rows[static_cast<size_t>(row)][static_cast<size_t>(field)]);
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
    // Room for every line at once: a large list grows no copies.
    size_t size = 64;
    for (const Row& row : m_rows) {
        for (const CString& value : row)
            size += static_cast<size_t>(value.GetLength()) + 24;
    }
    for (const CString& name : m_favorites)
        size += static_cast<size_t>(name.GetLength()) + 24;
    std::string text;
    text.reserve(size);
    AppendLine(text, "[favorites]");
    AppendLine(text, ("numberofentries=" + std::to_string(GetFavoriteCount())).c_str());
    AppendLine(text, "");
    for (int k = 0; k < GetFavoriteCount(); ++k)
        AppendEntry(text, "Favorite", k + 1, GetFavorite(k));
    AppendLine(text, "");
    AppendLine(text, "[playlist]");
    AppendLine(text, ("numberofentries=" + std::to_string(GetCount())).c_str());
    AppendLine(text, "");
    for (int i = 0; i < GetCount(); ++i) {
        for (int field : kWriteOrder)
            AppendEntry(text, kKeys[field], i + 1, GetField(i, field));
        AppendLine(text, "");
    }
    return text;
}

HRESULT CPlsFile::Save() const
{
    const std::string text = Format();
    const HRESULT hr = WriteFileReplacing(
        m_strPath, [&text](CFile& file) { file.Write(text.data(), static_cast<UINT>(text.size())); });
    if (FAILED(hr))
        return TraceHResult("StationList", __LINE__, E_FAIL);
    return S_OK;
}
