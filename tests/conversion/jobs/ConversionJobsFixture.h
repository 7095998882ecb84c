// Builds jobs from entries made in the test, with the device profile 9 as the
// run's settings and a destination folder of the test's own.
#pragma once

#include "support/TempFolder.h"

#include "ConversionJobBuilder.h"

#include "BEProfilesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace jobtest {

constexpr LONGLONG kSecond = 10000000;

// A file entry with its one title over [0, seconds).
CConvertInfo* FileEntry(LPCSTR path, LONGLONG seconds = 60);
// A DVD-Video entry named name with titles of chapterCounts[i] chapters of
// 10 s each; nothing is checked or enabled.
CConvertInfo* DvdEntry(LPCSTR name, const std::vector<int>& chapterCounts);

class ConversionJobs : public testing::Test
{
protected:
    ConversionJobs();

    // Builds the jobs of the list into the encoder.
    HRESULT Build();
    // The jobs' destination names relative to the destination folder.
    std::vector<std::string> Names();
    CDSLibBEJobEntry* Job(long index) { return encoder.GetJob(index); }
    CDSLibBECmFileFormatSettings* JobFormat(long index);

    testsupport::TempFolder destination;
    HRESULT filled = E_FAIL;
    CDSLibBEProfilesManager profiles;
    CDSLibBEProfile* profile;
    ConversionChoices choices;
    CConvertInfoList list;
    CDSLibBatchEncoder encoder;
    std::vector<CString> notAdded;
};

}  // namespace jobtest
