// The disc-copy engine "Zelhorn.dll", loaded by its full path and bound by
// name: its fourteen entry points and the device manager it keeps.
#pragma once

#include <afx.h>

#include "Zelhorn.h"

class ZelhornEngine
{
public:
    ZelhornEngine() = default;
    ~ZelhornEngine() { Unload(); }
    ZelhornEngine(const ZelhornEngine&) = delete;
    ZelhornEngine& operator=(const ZelhornEngine&) = delete;

    // Unloads a loaded engine, then loads "Zelhorn.dll" from the folder
    // (with a trailing backslash), binds every entry point, hands it the
    // resource module and makes its device manager. False, with nothing
    // loaded, when the module or one of its entry points is missing.
    bool Load(const CString& folder, HINSTANCE resources);
    // Deletes the operation and the device manager and frees the module.
    void Unload();
    bool IsLoaded() const { return m_manager != nullptr; }

    ZelhornLib::ZelhornDeviceManager* Manager() const { return m_manager; }
    void RescanDevices() { m_rescanDevices(); }
    void InitOperateDialog(const ZelhornLib::ZelhornOperation& operation) { m_initOperateDialog(&operation); }
    void RecordingProcedure() { m_recordingProcedure(); }
    void DumpingProcedure() { m_dumpingProcedure(); }
    CString GetDeviceName(ZelhornLib::ZelhornDevice* device);
    int GetFailedCount() { return m_getFailedCount(); }
    void ToggleCancelClose() { m_toggleCancelClose(); }
    void BringToTop() { m_bringToTop(); }

private:
    bool Bind();

    HMODULE m_module = nullptr;
    ZelhornLib::ZelhornDeviceManager* m_manager = nullptr;
    ZelhornLib::InitDeviceManagerFn m_initDeviceManager = nullptr;
    ZelhornLib::DeleteDeviceManagerFn m_deleteDeviceManager = nullptr;
    ZelhornLib::InitOperateDialogFn m_initOperateDialog = nullptr;
    ZelhornLib::DeleteOperateDialogFn m_deleteOperateDialog = nullptr;
    ZelhornLib::RescanDevicesFn m_rescanDevices = nullptr;
    ZelhornLib::RecordingProcedureFn m_recordingProcedure = nullptr;
    ZelhornLib::DumpingProcedureFn m_dumpingProcedure = nullptr;
    ZelhornLib::GetDeviceNameFn m_getDeviceName = nullptr;
    ZelhornLib::SupportedWritingModeFn m_supportedWritingMode = nullptr;
    ZelhornLib::GetImageInfoListFn m_getImageInfoList = nullptr;
    ZelhornLib::GetFailedCountFn m_getFailedCount = nullptr;
    ZelhornLib::ToggleCancelCloseFn m_toggleCancelClose = nullptr;
    ZelhornLib::BringToTopFn m_bringToTop = nullptr;
    ZelhornLib::SetResourceFn m_setResource = nullptr;
};
