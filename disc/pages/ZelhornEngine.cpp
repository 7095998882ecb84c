/*
 * Loads the disc-copy DLL at run time, resolves its exports into typed function pointers and owns
 * the device manager they create. Load runs in a fixed order, because the resource module and the
 * manager can only be handed over or made through pointers that Bind has filled. Its failure paths
 * free the module again. The forwarding calls use the pointers unchecked, so they need a
 * successful Load first.
 */
#include "ZelhornEngine.h"

#include <KorTrace.h>

namespace {

template <class F>
bool BindEntry(HMODULE module, LPCSTR name, F& function)
{
    // The step through void* avoids the mismatched function type warning that a direct cast from
    // FARPROC can raise.
    function = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (function == nullptr)
        KorTrace(2, "Zelhorn: no entry point %s\n", name);
    return function != nullptr;
}

}  // namespace

bool ZelhornEngine::Load(const CString& folder, HINSTANCE resources)
{
    Unload();
    const CString path = folder + "Zelhorn.dll";
    m_module = LoadLibraryA(path);
    if (m_module == nullptr) {
        KorTrace(2, "Zelhorn: '%s' cannot be loaded (%lu)\n", path.GetString(), GetLastError());
        return false;
    }
    if (!Bind()) {
        FreeLibrary(m_module);
        m_module = nullptr;
        return false;
    }
    m_setResource(resources);
    m_manager = m_initDeviceManager();
    if (m_manager == nullptr) {
        FreeLibrary(m_module);
        m_module = nullptr;
        return false;
    }
    return true;
}

bool ZelhornEngine::Bind()
{
    // Every one is bound, so each missing name is traced.
    bool complete = BindEntry(m_module, "InitDeviceManager", m_initDeviceManager);
    // Unlike &&, the &= operator does not short-circuit: after a missing name the result stays
    // false while the later names are still looked up.
    complete &= BindEntry(m_module, "DeleteDeviceManager", m_deleteDeviceManager);
    complete &= BindEntry(m_module, "InitOperateDialog", m_initOperateDialog);
    complete &= BindEntry(m_module, "DeleteOperateDialog", m_deleteOperateDialog);
    complete &= BindEntry(m_module, "RescanDevices", m_rescanDevices);
    complete &= BindEntry(m_module, "RecordingProcedure", m_recordingProcedure);
    complete &= BindEntry(m_module, "DumpingProcedure", m_dumpingProcedure);
    complete &= BindEntry(m_module, "GetDeviceName", m_getDeviceName);
    complete &= BindEntry(m_module, "SupportedWritingMode", m_supportedWritingMode);
    complete &= BindEntry(m_module, "GetImageInfoList", m_getImageInfoList);
    complete &= BindEntry(m_module, "GetFailedCount", m_getFailedCount);
    complete &= BindEntry(m_module, "ToggleCancelClose", m_toggleCancelClose);
    complete &= BindEntry(m_module, "BringToTop", m_bringToTop);
    complete &= BindEntry(m_module, "SetResource", m_setResource);
    return complete;
}

void ZelhornEngine::Unload()
{
    if (m_module == nullptr)
        return;
    // Both deletes run code inside the module, so they must come before FreeLibrary; the operation
    // goes before the manager.
    if (m_manager != nullptr) {
        m_deleteOperateDialog();
        m_deleteDeviceManager();
        m_manager = nullptr;
    }
    FreeLibrary(m_module);
    m_module = nullptr;
}

CString ZelhornEngine::GetDeviceName(ZelhornLib::ZelhornDevice* device)
{
    char name[256] = {};
    m_getDeviceName(device, 1, 1, name);
    return name;
}
