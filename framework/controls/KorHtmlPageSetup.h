// The web browser view's page set-up: the program keeps its own set-up next
// to the browser's and puts it into the browser's key only while it prints,
// with the user's set-up backed up meanwhile.
#pragma once

#include <afx.h>

class CKorHtmlPageSetup
{
public:
    enum Operation {
        enterProgramSetup = 0,  // back up the user's set-up, then put the program's into the browser's key
        leaveProgramSetup = 1,  // keep the browser's set-up as the program's, then restore the user's
        backupUserSetup = 2,
        restoreUserSetup = 3,
        initialise = 4,  // the program's set-up starts as a copy of the browser's
    };

    // Under root: browserKey + "\PageSetup", ownKey + "\PageSetup" and
    // ownKey + "\IE\PageSetup" (the backup of the user's set-up).
    CKorHtmlPageSetup(HKEY root, LPCSTR browserKey, LPCSTR ownKey);

    // Initialises the program's set-up when the own key does not exist yet.
    void InitialiseOnFirstUse();
    // One of the operations; registry failures are traced and answered as
    // HRESULTs. Entering while the program's set-up is in the browser's key
    // already answers S_FALSE and changes nothing.
    HRESULT Exchange(int operation);

    // The DWORD of the program's set-up that is 1 while its values stand in the browser's key.
    static const char* const kInEditModeValue;

private:
    HRESULT Initialise();
    HRESULT BackupUserSetup();
    HRESULT EnterProgramSetup();
    HRESULT LeaveProgramSetup();
    HRESULT RestoreUserSetup();
    // Creates the target key when missing and copies the source's values into it.
    HRESULT CopyIntoKey(LPCSTR source, LPCSTR target) const;
    HRESULT ReadInEditMode(DWORD& value) const;
    HRESULT WriteInEditMode(DWORD value) const;

    HKEY m_root;
    CString m_ownKey;
    CString m_browserSetup;
    CString m_ownSetup;
    CString m_backupSetup;
};
