/*
 * Keeps a drive list in step with the hardware. The combo registers as an observer for its whole
 * life, and each relevant device change runs FillDrives, which selects the drive stored in the
 * profile. Only OnSelChange writes that profile entry.
 */
#include "KORDriveComboBox.h"

#include "KORWinAppBase.h"
#include "KorDriveList.h"
#include "KorProfileKey.h"

#include <dbt.h>

IMPLEMENT_DYNAMIC(CKORDriveComboBox, CComboBox)

BEGIN_MESSAGE_MAP(CKORDriveComboBox, CComboBox)
    ON_CONTROL_REFLECT_EX(CBN_SELCHANGE, &CKORDriveComboBox::OnSelChange)
END_MESSAGE_MAP()

CKORDriveComboBox::CKORDriveComboBox()
{
    if (CKORWinAppBase* pApp = KorGetApp())
        pApp->m_DeviceChangeHandler.AddObserver(this);
}

CKORDriveComboBox::~CKORDriveComboBox()
{
    // Must match the constructor's registration, or the handler would go on calling a destroyed
    // object.
    if (CKORWinAppBase* pApp = KorGetApp())
        pApp->m_DeviceChangeHandler.RemoveObserver(this);
}

int CKORDriveComboBox::FillDrives()
{
    ResetContent();
    const KorProfileKey key = KorControlProfileKey(m_nDialogNumber, m_nSubNumber, this);
    const DWORD remembered = AfxGetApp()->GetProfileInt(key.section, key.entry, 0);
    const int count = KorAddDevices(*this, m_nDeviceKind);
    int selection = count > 0 ? 0 : -1;
    for (int i = 0; i < count; ++i) {
        if (static_cast<DWORD>(GetItemData(i)) == remembered) {
            selection = i;
            break;
        }
    }
    // SetCurSel sends no CBN_SELCHANGE, so a refill doesn't overwrite the profile: a remembered
    // drive that is missing now is selected again once it returns.
    SetCurSel(selection);
    return count;
}

DWORD CKORDriveComboBox::GetSelectedDevice() const
{
    const int selection = GetCurSel();
    return selection < 0 ? KOR_NO_DEVICE : static_cast<DWORD>(GetItemData(selection));
}

void CKORDriveComboBox::OnDeviceChange(WPARAM wParam, LPARAM)
{
    // Notices can arrive before the window is created or after it is gone.
    if (!::IsWindow(m_hWnd))
        return;
    if (wParam == DBT_DEVNODES_CHANGED || wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
        FillDrives();
}

BOOL CKORDriveComboBox::OnSelChange()
{
    const KorProfileKey key = KorControlProfileKey(m_nDialogNumber, m_nSubNumber, this);
    AfxGetApp()->WriteProfileInt(key.section, key.entry, static_cast<int>(GetSelectedDevice()));
    return FALSE;
}
