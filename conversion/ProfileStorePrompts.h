// What the encoder profile store asks of the user and the shell when the XML
// engine is missing; tests put a recorder in place of the real one.
#pragma once

#include <afx.h>

class IProfileStorePrompts
{
public:
    virtual ~IProfileStorePrompts() = default;
    // A Yes/No question with the question icon; true on Yes.
    virtual bool AskYesNo(const CString& question) = 0;
    // The shell's "open" of an address.
    virtual void OpenAddress(const CString& address) = 0;
    // An error message with the stop icon.
    virtual void ShowError(const CString& message) = 0;
};

// The message box and the shell.
IProfileStorePrompts& GetSystemProfileStorePrompts();
