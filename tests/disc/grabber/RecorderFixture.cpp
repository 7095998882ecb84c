/*
 * Sets up virtual recorders by creating their folders and naming them in an environment variable,
 * separated by a semicolon. A disc is a disc.ini in its recorder's folder, so the folders come
 * first. TearDown removes the variable, so that later tests do not look for deleted folders.
 */
#include "RecorderFixture.h"

#include "Cutlane.h"

void RecorderFixture::SetUp()
{
    CreateDirectoryA(RecorderFolder(0), nullptr);
    CreateDirectoryA(RecorderFolder(1), nullptr);
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", RecorderFolder(0) + ";" + RecorderFolder(1));
    PutDisc(0, CutlaneLib::MEDIA_CD_RW, "blank", true, 737280000);
}

void RecorderFixture::TearDown()
{
    SetEnvironmentVariableA("BRAVIK_VIRTUAL_RECORDERS", nullptr);
}

CString RecorderFixture::RecorderFolder(int index) const
{
    CString name;
    name.Format("recorder%d", index);
    return m_folder / name;
}

void RecorderFixture::PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity)
{
    CString text;
    text.Format("[Disc]\r\nMediaType=%d\r\nStatus=%s\r\nErasable=%d\r\nCapacity=%llu\r\n", mediaType, status,
                erasable ? 1 : 0, capacity);
    ASSERT_TRUE(testsupport::WriteFileBytes(DiscFile(index, "disc.ini"), std::string(text.GetString())));
}
