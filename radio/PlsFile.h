// The in-memory form of a PLS station file: station rows of 13 texts and the
// names of the favourite lists. The station list keeps one on "Station.pls";
// the import and the export use short-lived ones on other playlists.
#pragma once

#include <afx.h>

#include <array>
#include <string>
#include <vector>

// Field indexes of a station row.
enum PlsField : int {
    PLS_FILE = 0,
    PLS_TITLE,
    PLS_TYPE,
    PLS_GENRE,
    PLS_TITLEFORMAT,
    PLS_SPLITSIZE,
    PLS_SPLITMODE,
    PLS_BITRATE,
    PLS_OFFSET,
    PLS_OVERLAP,
    PLS_RATING,
    PLS_FAVORITES,
    PLS_BLACKLIST,
    PLS_FIELD_COUNT
};

class CPlsFile
{
public:
    // Reads the file: every numbered station and favourite present, the
    // announced counts being only hints. One that cannot be read leaves both
    // tables empty.
    explicit CPlsFile(LPCSTR path);

    const CString& GetPath() const { return m_strPath; }
    // The file exists but could not be read: its content is unknown.
    bool IsUnreadable() const { return m_bUnreadable; }
    // The file holds more than the tables took (lines left unread, values of
    // dropped rows), differs from them (entries beyond their count, a count
    // that is no plain number) or was converted on reading (a signature,
    // UTF-16 text, lone CR line ends): writing the tables back would not give
    // the same file.
    bool IsPartial() const { return m_bPartial; }

    int GetCount() const { return static_cast<int>(m_rows.size()); }
    // A row or field outside the table gives a shared empty text.
    const CString& GetField(int row, int field) const;
    // Moves the field out of the table, leaving it empty; an empty text for a
    // row or field outside the table.
    CString TakeField(int row, int field);
    // E_FAIL for a row or field outside the table.
    HRESULT SetField(int row, int field, LPCSTR text);
    // Replaces the station rows by count empty rows.
    void Reset(int count);

    int GetFavoriteCount() const { return static_cast<int>(m_favorites.size()); }
    const CString& GetFavorite(int index) const;
    HRESULT SetFavorite(int index, LPCSTR name);
    HRESULT AddFavorite(LPCSTR name, int* pCount);
    // Removes each favourite whose position p has bit (p mod 32) set in mask;
    // the others close up in order.
    void RemoveFavorites(DWORD mask);

    // Writes the file through a temporary file beside it, which replaces the
    // old file only when it was written whole; E_FAIL otherwise.
    HRESULT Save() const;

private:
    using Row = std::array<CString, PLS_FIELD_COUNT>;

    void Read();
    std::string Format() const;

    CString m_strPath;
    std::vector<Row> m_rows;
    std::vector<CString> m_favorites;
    bool m_bUnreadable = false;
    bool m_bPartial = false;
};
