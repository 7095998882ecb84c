/*
 * Brings the component pack up on top of the base's start-up and takes it down before the base's
 * exit, so the pack lives inside the base's lifetime. Message boxes are traced first and then go
 * to one of two implementations. Remembered answers stay in memory from their registration until
 * they are saved, at the latest by the destructor.
 */
#include "KORWinApp.h"

#include "KORVisualManager.h"
#include "KorMessageBox.h"
#include "KorMessagePump.h"
#include "KorProfileKeys.h"
#include "KorTrace.h"

CKORWinApp::CKORWinApp() : CBCGWorkspace(TRUE)
{
}

CKORWinApp::~CKORWinApp()
{
    SaveRememberedAnswers();
}

BOOL CKORWinApp::InitApplication()
{
    if (!CKORWinAppBase::InitApplication())
        return FALSE;
    // The module that holds the program's code.
    HMODULE hModule = nullptr;
    // The address of a function in this code finds its module, even inside a DLL; the reference
    // count stays unchanged, so no FreeLibrary is due.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&KorGetApp), &hModule);
    BCGCBProSetResourceHandle(hModule);
    SetRegistryBase(kKorSettingsSection);
    InitShellManager();
    InitContextMenuManager();
    InitKeyboardManager();
    CBCGVisualManager::SetDefaultManager(RUNTIME_CLASS(CKORVisualManager));
    CKORVisualManager::GetInstance()->LoadImages();
    CBCGButton::EnableWinXPTheme();
    return TRUE;
}

int CKORWinApp::ExitInstance()
{
    KorPumpMessages(nullptr, static_cast<DWORD>(-1));
    BCGCBProCleanUp();
    return CKORWinAppBase::ExitInstance();
}

int CKORWinApp::DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt)
{
    KorTrace(KORTRACE_MESSAGEBOX, "%s\n", lpszPrompt);
    if (m_bUseKorMessageBox)
        return CKorMessageBox::ShowMessage(lpszPrompt, nType, nIDPrompt);
    return CKORWinAppBase::DoMessageBox(lpszPrompt, nType, nIDPrompt);
}

void CKORWinApp::RegisterRememberedAnswer(int nMessageId)
{
    m_RememberedAnswers.Register(*this, nMessageId);
}

void CKORWinApp::SaveRememberedAnswers()
{
    // Without registered messages the profile is left untouched.
    if (!m_RememberedAnswers.IsEmpty())
        m_RememberedAnswers.Save(*this);
}
