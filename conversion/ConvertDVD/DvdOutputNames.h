// Names of the extracted files: the naming pattern that joins title, artist,
// album and number, names made unique within a run, and the full path in the
// destination folder. Texts from CDDB never add folders of their own.
#pragma once

#include <afx.h>

#include <vector>

// One path element made of a free text: separators, characters that file
// names cannot hold and control characters become "-", blanks around it go,
// an element of dots only has its dots turned into "_" and a device name
// ("CON", "LPT1"...) gets a leading "_".
CString CleanPathElement(LPCSTR text);

// The relative name by the pattern text (compared exactly with the texts of
// the four patterns), each field cleaned first; empty for any other pattern.
// A name longer than maxLength has its longest fields cut to one length,
// each keeping its start, until it fits.
CString BuildOutputName(LPCSTR pattern, LPCSTR title, LPCSTR artist, LPCSTR album, int number,
                        int maxLength = MAX_PATH);

// How long a relative name may be in the destination, with room left for a
// counter such as "(999)" and ".mp3"; 0 when the destination has none.
int OutputNameRoom(LPCSTR destination);

// The relative name as a file name: characters not allowed in names become
// "-" (backslashes stay), blanks, dashes and backslashes go from both ends,
// runs of backslashes become one.
CString CleanOutputName(LPCSTR name);

// The destination's path for the cleaned name with ".mp3"; false when the
// normalised path would lie outside the destination folder or be too long
// for a file path.
bool BuildOutputPath(LPCSTR destination, LPCSTR name, CString& path);

// The names produced in one run.
class DvdRunNames
{
public:
    // The name, or "name(2)", "name(3)"... when it was produced before; a
    // non-empty result is remembered.
    CString MakeUniqueOutputName(const CString& name);

private:
    bool Contains(const CString& name) const;

    std::vector<CString> m_produced;
};
