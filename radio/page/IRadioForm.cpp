#include "IRadioForm.h"

#include <RadioResource.h>
#include <StationList.h>

CIRadioForm* g_pRadioForm = nullptr;

IMPLEMENT_DYNCREATE(CIRadioForm, CWharfFormView)

CIRadioForm::CIRadioForm() : CWharfFormView(IDD_RADIO_FORM)
{
    g_pRadioForm = this;
    m_pStationList = std::make_unique<CStationList>(CStationList::GetStationFilePath());
}

CIRadioForm::~CIRadioForm()
{
    g_pRadioForm = nullptr;
}

HRESULT CIRadioForm::OpenStationFile(CString strPath)
{
    StationEntry* pKnown = nullptr;
    int added = m_pStationList->ImportPlaylist(strPath, 0, &pKnown);
    return added > 0 || pKnown != nullptr ? S_OK : E_FAIL;
}

void CIRadioForm::StopPlayback()
{
}

void CIRadioForm::ToggleTitleRecording()
{
}
