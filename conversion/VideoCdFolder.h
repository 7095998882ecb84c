// The MPEG files of a VCD ("MPEGAV\AVSEQ*.DAT") or, when there are none, of
// an SVCD ("MPEG2\AVSEQ*.MPG") in a folder chosen by the user.
#pragma once

#include <afx.h>

#include <vector>

// The full paths of the files found, in the order the system lists them;
// empty when the folder holds neither.
std::vector<CString> FindVideoCdFiles(const CString& folder);
