// The table of contents of an audio CD for its CDDB lookup: through the MCI
// "cdaudio" device, else from the TrackNN.cda files that the drive shows in
// its root.
#pragma once

#include "CDDB.h"

#include <afx.h>

class CDiscTableOfContents : public ICDDBTableOfContents
{
public:
    // drive: "D:"; error keeps the MCI error when neither way gives a table.
    bool ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error) override;

private:
    CMciTableOfContents m_mci;
};

// The table of the folder's Track01.cda, Track02.cda, ... (up to 99): the
// track starts with the 150-frame lead-in that MCI counts, and the lead-out
// after the last track. False without a track, for a track of no length and
// for a disc that ends beyond 99:59:74.
bool ReadCdaTableOfContents(const CString& folder, std::vector<CCDDBTrackPosition>& positions);
