// A DVD in a temporary folder: VIDEO_TS with VIDEO_TS.IFO/.BUP and title
// sets 1 to 3 of 1.0, 4.5 and 0.5 GB (sparse files; IFOs counted, menu VOBs
// and backups not), a title set 5 after the gap, and the volume label "MOVIEDISC".
#pragma once

#include "support/TempFolder.h"

class MovieDisc
{
public:
    static constexpr ULONGLONG LARGEST_TITLE_SET = 4500000000ULL;

    MovieDisc();

    // The folder that plays the disc's root, without a trailing backslash.
    const CString& Root() const { return m_folder.Path(); }
    CString VideoTs() const { return m_folder / "VIDEO_TS"; }

private:
    testsupport::TempFolder m_folder;
};

// A file of the size whose bytes are never written.
bool MakeSparseFile(LPCSTR path, ULONGLONG size);
