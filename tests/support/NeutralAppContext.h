#pragma once
// An application context for page tests: no company or data folder names, a
// user with full rights, and the current dialog kept for the test to read.
#include <KorAppContext.h>

namespace testsupport {

class NeutralAppContext : public IKorAppContext
{
public:
    CString GetCompanyName() const override { return CString(); }
    CString GetAppDataName() const override { return CString(); }
    bool IsRestrictedUser() const override { return false; }
    void OnMachineKeyProbed(bool) override {}
    CKorCurrentDialogs& CurrentDialogs() override { return currentDialogs; }

    CKorCurrentDialogs currentDialogs;
};

}  // namespace testsupport
