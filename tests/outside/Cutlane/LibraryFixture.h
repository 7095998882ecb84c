// Cutlane.dll loaded from beside the test program, with two recorders in
// fresh folders: recorder 0 holds a blank rewritable CD, recorder 1 none.
#pragma once

#include "Cutlane.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LibraryFixture : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    template <class F>
    F Ordinal(int ordinal) const
    {
        return reinterpret_cast<F>(GetProcAddress(m_module, MAKEINTRESOURCEA(ordinal)));
    }
    template <class F>
    F Named(const char* name) const
    {
        return reinterpret_cast<F>(GetProcAddress(m_module, name));
    }

    // [Disc] of recorder index.
    void PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity);
    CString RecorderFolder(int index) const;
    // Opens recorder index (address 1, 0, index, 0) with the events going to m_events.
    uint32_t OpenDrive(int index);
    void CloseDrive(uint32_t& drive);
    // The file as the one track of an audio CD on a fresh blank CD-R in
    // recorder 0: the library's answer.
    int32_t RecordAudioCd(const CString& path);
    // The library's size of the file as a CD audio track.
    int32_t TrackSizeOf(const CString& path, uint32_t& size)
    {
        return Named<CutlaneLib::GetWavSizeFn>("Cutlane_GetWAVSize")(path, m_errorText, sizeof(m_errorText),
                                                                     &m_systemError, &size);
    }

    struct Event
    {
        int code;
        long long total;
        long long done;
    };
    static void CUTLANE_CALL Collect(int32_t code, void* user, void* p1, void* p2);

    HMODULE m_module = nullptr;
    testsupport::TempFolder m_folder;
    std::vector<Event> m_events;
    std::vector<std::vector<uint8_t>> m_devices;
    char m_errorText[1024] = {};
    uint32_t m_systemError = 0;
    CutlaneLib::CDB_FAILURE_INFORMATION m_cdb = {};
};

// Calls a drive function with the error prefix of the fixture.
#define DRIVE_CALL(fn, drive, ...) fn(drive, m_errorText, sizeof(m_errorText), &m_systemError, &m_cdb, ##__VA_ARGS__)
#define TREE_CALL(fn, tree, ...) fn(tree, m_errorText, sizeof(m_errorText), &m_systemError, ##__VA_ARGS__)
