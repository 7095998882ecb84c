// Paths typed into the source and destination edits: nothing is scanned or
// refused per keystroke. A typed path counts once the user commits it (Enter,
// the focus leaving the edit, the browse button); a pause in the typing of a
// source scans it silently only when it names something that exists.
#include "ConvertDvdForm2.h"
#include "ConvertDvdForm2Timers.h"

#include <KorAppHelpers.h>

namespace {

// A pause in the typing of a source path after which it is scanned.
const UINT kSourceTypingPauseMs = 1500;

}  // namespace

void CConvertDvdForm2::OnSourceEditChange()
{
    if (m_settingText)
        return;
    m_sourceTyped = true;
    SetTimer(kSourceTypingTimer, kSourceTypingPauseMs, nullptr);
}

void CConvertDvdForm2::ScanTypedSource()
{
    if (!m_sourceTyped)
        return;
    m_sourceTyped = false;
    KillTimer(kSourceTypingTimer);
    OnSourceChanged();
}

void CConvertDvdForm2::ScanPausedSource()
{
    KillTimer(kSourceTypingTimer);
    if (!m_sourceTyped)
        return;
    CString typed;
    m_sourceEdit.GetWindowText(typed);
    if (GetFileAttributesA(typed) == INVALID_FILE_ATTRIBUTES)
        return;
    // A path that is no disc stays typed: committing it says why.
    if (ScanSource(CConvertInfoListOld::Messages::Silent))
        m_sourceTyped = false;
}

void CConvertDvdForm2::OnDestinationEditChange()
{
    if (!m_settingText)
        m_destinationTyped = true;
}

void CConvertDvdForm2::CheckTypedDestination()
{
    if (!m_destinationTyped)
        return;
    m_destinationTyped = false;
    OnDestinationChanged();
}

void CConvertDvdForm2::OnEnter()
{
    const HWND focus = ::GetFocus();
    if (focus == m_sourceEdit.GetSafeHwnd())
        ScanTypedSource();
    else if (focus == m_destinationEdit.GetSafeHwnd())
        CheckTypedDestination();
}

LRESULT CConvertDvdForm2::OnBrowsed(WPARAM wParam, LPARAM)
{
    const auto* edit = reinterpret_cast<CKOREditFileOrFolder*>(wParam);
    if (edit == &m_sourceEdit)
        ScanTypedSource();
    else if (edit == &m_destinationEdit)
        CheckTypedDestination();
    return 0;
}

bool CConvertDvdForm2::OnSourceTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kSourceTypingTimer)
        return false;
    ScanPausedSource();
    return true;
}

void CConvertDvdForm2::SetEditText(CEdit& edit, const CString& text)
{
    m_settingText = true;
    edit.SetWindowText(KorFolderWithoutTrailingBackslash(text));
    m_settingText = false;
}
