// Zelhorn.dll loaded from beside the test program with its entry points
// bound by name, and three recorders in fresh folders.
#pragma once

#include "Zelhorn.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

struct ZelhornEntryPoints
{
    ZelhornLib::InitDeviceManagerFn InitDeviceManager;
    ZelhornLib::DeleteDeviceManagerFn DeleteDeviceManager;
    ZelhornLib::InitOperateDialogFn InitOperateDialog;
    ZelhornLib::DeleteOperateDialogFn DeleteOperateDialog;
    ZelhornLib::RescanDevicesFn RescanDevices;
    ZelhornLib::RecordingProcedureFn RecordingProcedure;
    ZelhornLib::DumpingProcedureFn DumpingProcedure;
    ZelhornLib::GetDeviceNameFn GetDeviceName;
    ZelhornLib::SupportedWritingModeFn SupportedWritingMode;
    ZelhornLib::GetImageInfoListFn GetImageInfoList;
    ZelhornLib::GetFailedCountFn GetFailedCount;
    ZelhornLib::ToggleCancelCloseFn ToggleCancelClose;
    ZelhornLib::BringToTopFn BringToTop;
    ZelhornLib::SetResourceFn SetResource;
    ZelhornLib::GetLastResultFn GetLastResult;
    ZelhornLib::GetProgressFn GetProgress;
};

class EngineFixture : public testing::Test
{
protected:
    static constexpr int kRecorders = 3;

    void SetUp() override;
    void TearDown() override;

    CString RecorderFolder(int index) const;
    CString DiscFile(int index, const char* name) const { return RecorderFolder(index) + "\\" + name; }
    void PutDisc(int index, int mediaType, const char* status, bool erasable, unsigned long long capacity);
    std::string DiscStatus(int index) const;
    // A complete audio CD of three tracks (75, 226 and 10 sectors) in its cue and binary.
    void PutAudioCd(int index);
    // A complete data disc of that many bytes.
    void PutDataDisc(int index, size_t bytes);

    ZelhornLib::ZelhornDevice* Device(int index) const;
    // The program's calls: prepare, run, close, then the failed count.
    int Dump(int source, int destination);
    int Record(int source, int destination);
    void Prepare(ZelhornLib::ZelhornOperationKind kind, ZelhornLib::ZelhornDevice* source,
                 ZelhornLib::ZelhornDevice* destination);

    HMODULE m_module = nullptr;
    ZelhornEntryPoints m_engine = {};
    ZelhornLib::ZelhornDeviceManager* m_manager = nullptr;
    testsupport::TempFolder m_folder;
    CString m_image;
};
