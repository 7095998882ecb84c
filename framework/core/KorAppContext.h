// What the windowless layers ask of the running application: its names, the
// user's rights and the window that comes forward with the main window. The
// framework's application object answers; programs without one get null.
#pragma once

#include "KorCurrentDialogs.h"

#include <afxwin.h>

class IKorAppContext
{
public:
    virtual CString GetCompanyName() const = 0;
    // The folder name under the application-data folders.
    virtual CString GetAppDataName() const = 0;
    // Data files then live in the user's application-data folder.
    virtual bool IsRestrictedUser() const = 0;
    // The result of the write test under the local-machine product key.
    virtual void OnMachineKeyProbed(bool writable) = 0;
    // The window that comes forward with the main window.
    virtual CKorCurrentDialogs& CurrentDialogs() = 0;

protected:
    ~IKorAppContext() = default;
};

// The running application's context, or null.
IKorAppContext* KorGetAppContext();
