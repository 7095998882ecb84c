// The table of contents of an audio CD for its CDDB lookup: through the MCI
// "cdaudio" device, else from the TrackNN.cda files that the drive shows in
// its root.
#pragma once

#include "CDDB.h"

#include <afx.h>

// What the track files of a folder gave.
enum class CdaTable {
    Read,
    Missing,  // no Track01.cda that reads as one
    Refused,  // track files that make no disc: see ReadCdaTableOfContents
};

class CDiscTableOfContents : public ICDDBTableOfContents
{
public:
    // drive: "D:"; error keeps the MCI error when neither way gives a table.
    bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error) override;
    // The last read found track files but refused their table.
    bool TrackFilesRefused() const { return m_refused; }

private:
    CMciTableOfContents m_mci;
    bool m_refused = false;
};

// The table of the folder's Track01.cda, Track02.cda, ... (up to 99): the
// track starts with the 150-frame lead-in that MCI counts, and the lead-out
// after the last track. Refused: a track of no length, starts that do not
// ascend, or a disc that ends beyond 99:59:74; positions are then empty.
CdaTable ReadCdaTableOfContents(const CString& folder, std::vector<CCDDBTrackPosition>& positions);
