// msi.dll, loaded from the system folder by its full path, with the functions
// setup calls.
#pragma once

#include "SystemLibrary.h"

#include <windows.h>
#include <msi.h>
#include <msiquery.h>

class MsiEngine
{
public:
    MsiEngine() = default;
    MsiEngine(const MsiEngine&) = delete;
    MsiEngine& operator=(const MsiEngine&) = delete;

    // Loads msi.dll and binds every function; false when the library or any
    // function is missing.
    bool Load();
    HMODULE Module() const { return m_library.Module(); }

    decltype(&::MsiSetInternalUI) SetInternalUI = nullptr;
    decltype(&::MsiSetExternalUIA) SetExternalUI = nullptr;
    decltype(&::MsiInstallProductA) InstallProduct = nullptr;
    decltype(&::MsiApplyPatchA) ApplyPatch = nullptr;
    decltype(&::MsiReinstallProductA) ReinstallProduct = nullptr;
    decltype(&::MsiQueryProductStateA) QueryProductState = nullptr;
    decltype(&::MsiGetProductInfoA) GetProductInfo = nullptr;
    decltype(&::MsiOpenDatabaseA) OpenDatabase = nullptr;
    decltype(&::MsiDatabaseOpenViewA) DatabaseOpenView = nullptr;
    decltype(&::MsiEnableLogA) EnableLog = nullptr;
    decltype(&::MsiViewExecute) ViewExecute = nullptr;
    decltype(&::MsiViewFetch) ViewFetch = nullptr;
    decltype(&::MsiRecordGetStringA) RecordGetString = nullptr;
    decltype(&::MsiCloseHandle) CloseHandle = nullptr;
    // The log function bound by its ordinal, 168 (arguments of MsiEnableLogA).
    decltype(&::MsiEnableLogA) EnableLogByOrdinal = nullptr;

private:
    SystemLibrary m_library{"msi.dll"};
};
