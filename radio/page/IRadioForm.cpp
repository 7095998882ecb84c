#include "IRadioForm.h"

#include <RadioResource.h>
#include <StationList.h>

CIRadioForm* g_pRadioForm = nullptr;

IMPLEMENT_DYNCREATE(CIRadioForm, CWharfFormView)

BEGIN_MESSAGE_MAP(CIRadioForm, CWharfFormView)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CIRadioForm::CIRadioForm() : CWharfFormView(IDD_RADIO_FORM), m_Schedule(CScheduleData::KindRadio)
{
    g_pRadioForm = this;
    m_ListCtrl.Load(CStationList::GetStationFilePath(), 0);
}

CIRadioForm::~CIRadioForm()
{
    g_pRadioForm = nullptr;
}

void CIRadioForm::OnInitialUpdate() { CWharfFormView::OnInitialUpdate(); }
void CIRadioForm::DoDataExchange(CDataExchange* pDX) { CWharfFormView::DoDataExchange(pDX); }

HRESULT CIRadioForm::OpenStationFile(CString strPath)
{
    StationEntry* pKnown = nullptr;
    int added = GetStationList()->ImportPlaylist(strPath, 0, &pKnown);
    return added > 0 || pKnown != nullptr ? S_OK : E_FAIL;
}

void CIRadioForm::ApplyTitleFilter(CDSLibHttpRadio2&) {}
StationInfo* CIRadioForm::GetPlayingStation() { return GetStationList()->GetPlayingStation(); }
void CIRadioForm::SetPlayingStation(StationInfo* station) { GetStationList()->SetPlayingStation(station); }
void CIRadioForm::AddRecordingStation(StationInfo& station) { m_RecordingList.push_back(&station); }
void CIRadioForm::ShowError(UINT) {}
void CIRadioForm::SetNowPlaying(LPCSTR, LPCSTR) {}
void CIRadioForm::SetInfoText(LPCSTR) {}
void CIRadioForm::ShowStationNotAvailable() {}
void CIRadioForm::SetRecordingState(BOOL) {}
void CIRadioForm::OnPlay() {}
void CIRadioForm::OnStopPlaying() {}
void CIRadioForm::OnRecord() {}
void CIRadioForm::OnStopRecording() {}
void CIRadioForm::OnImport() {}
void CIRadioForm::OnDeleteStation() {}
void CIRadioForm::OnProperties() {}
void CIRadioForm::OnSearch() {}
void CIRadioForm::OnPreviousStation() {}
void CIRadioForm::OnNextStation() {}
void CIRadioForm::OnExport() {}
void CIRadioForm::OnExportSelection() {}
void CIRadioForm::OnUpdateCommandUI(CCmdUI*) {}
void CIRadioForm::OnMute() {}
void CIRadioForm::OnTitleRecordingButton() {}
void CIRadioForm::OnChangeSchedule() {}
void CIRadioForm::OnMore() {}
void CIRadioForm::OnStationLabelClicked() {}
void CIRadioForm::OnMusicFolderChange() {}
void CIRadioForm::OnMusicFolderKillFocus() {}
void CIRadioForm::OnListDblClk(NMHDR*, LRESULT*) {}
void CIRadioForm::OnListRClick(NMHDR*, LRESULT*) {}
void CIRadioForm::OnListKeyDown(NMHDR*, LRESULT*) {}
void CIRadioForm::OnTimer(UINT_PTR) {}
LRESULT CIRadioForm::OnIdleUpdateCmdUI(WPARAM, LPARAM) { return 0; }
