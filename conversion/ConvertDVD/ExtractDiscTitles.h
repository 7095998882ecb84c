// A disc's titles, chapters and audio streams as the disc source reports
// them, read into a scanned entry of the extraction page.
#pragma once

#include "CDDB.h"
#include "ConvertInfoOld.h"

#include <DSLibMediaInfoInterfaces.h>

// With a CDDB record (an audio CD found by the lookup) the entry and its
// titles take the record's artist, album, year and genre, and chapters
// without a name of their own the record's track titles. Counts beyond what
// a disc holds are cut to it. The first failing source operation's result.
HRESULT ExtractReadDiscTitles(IPlayerDVDInfo& disc, bool audioCd, const CDDBDiscRecord* record, CConvertInfoOld& entry);
