/*
 * Looks up the engine's functions in msi.dll and stores them in the object's function pointers.
 * Load must have returned true before a pointer is called.
 */
#include "MsiEngine.h"

namespace {

template <typename Function>
bool Bind(const SystemLibrary& library, const char* name, Function& function)
{
    // Function is deduced from the member, so each pointer gets its declared signature.
    function = library.Proc<Function>(name);
    return function != nullptr;
}

}  // namespace

bool MsiEngine::Load()
{
    const SystemLibrary& msi = m_library;
    // The chain stops at the first missing function and leaves the later pointers unbound.
    // MAKEINTRESOURCEA packs an ordinal into a name pointer, so Bind must not read it as text.
    return msi.IsLoaded() && Bind(msi, "MsiSetInternalUI", SetInternalUI) &&
           Bind(msi, "MsiSetExternalUIA", SetExternalUI) && Bind(msi, "MsiInstallProductA", InstallProduct) &&
           Bind(msi, "MsiApplyPatchA", ApplyPatch) && Bind(msi, "MsiReinstallProductA", ReinstallProduct) &&
           Bind(msi, "MsiQueryProductStateA", QueryProductState) && Bind(msi, "MsiGetProductInfoA", GetProductInfo) &&
           Bind(msi, "MsiOpenDatabaseA", OpenDatabase) && Bind(msi, "MsiDatabaseOpenViewA", DatabaseOpenView) &&
           Bind(msi, "MsiEnableLogA", EnableLog) && Bind(msi, "MsiViewExecute", ViewExecute) &&
           Bind(msi, "MsiViewFetch", ViewFetch) && Bind(msi, "MsiRecordGetStringA", RecordGetString) &&
           Bind(msi, "MsiCloseHandle", CloseHandle) && Bind(msi, MAKEINTRESOURCEA(168), EnableLogByOrdinal);
}
