// Two virtual recorders of the disc-recording library in fresh folders:
// recorder 0 (address 1, 0, 0, 0) holds a blank rewritable CD, recorder 1
// (1, 0, 1, 0) none.
#pragma once

#include "support/TempFolder.h"

#include <gtest/gtest.h>

class RecorderFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // [Disc] of recorder index.
    void PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity);
    CString RecorderFolder(int index) const;
    CString DiscFile(int index, LPCSTR name) const { return RecorderFolder(index) + "\\" + name; }

    static constexpr BYTE kRecorder0[4] = {1, 0, 0, 0};
    static constexpr BYTE kRecorder1[4] = {1, 0, 1, 0};

    testsupport::TempFolder m_folder;
};
