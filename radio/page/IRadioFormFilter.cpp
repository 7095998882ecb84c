/*
 * Lets the user edit the station filter and refreshes its description afterwards.
 */
#include "IRadioForm.h"

#include "DlgRadioFilter.h"

void CIRadioForm::OnChangeFilter()
{
    CDlgRadioFilter dialog(this, m_Filter);
    if (dialog.DoModal() == IDOK)
        m_FilterLabel.SetText(m_Filter.FilterDescription(), TRUE);
}
