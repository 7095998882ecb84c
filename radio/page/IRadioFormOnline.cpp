/*
 * Connects the page's online commands to their dialogs and keeps the online station check going.
 * StartOnlineCheck sets a flag and posts a message; its handler runs one COnlineCheckStep, and the
 * connect or stop report of the played station posts the same message again. The chain goes on
 * until the flag is cleared.
 */
#include "IRadioForm.h"

#include "AddStationDlg.h"
#include "DlgInternetUpdatePlaylist.h"
#include "OnlineCheck.h"
#include "OnlineDatabase.h"
#include "StationOnlineSearchDlg.h"

#include <KorAppHelpers.h>
#include <RadioResource.h>

namespace {

COnlineCheckStep::Page OnlineCheckPage(CIRadioForm& form)
{
    // The callbacks hold the form by reference, so the Page must not outlive it; here each Page
    // lasts only for one call.
    COnlineCheckStep::Page page;
    page.stopManualRecordings = [&form] { form.StopManualRecordings(); };
    page.openStationFile = [&form](LPCSTR path) { return form.OpenStationFile(path); };
    page.postNextStep = [&form] { form.PostMessage(WM_RADIO_ONLINE_CHECK); };
    return page;
}

}  // namespace

void CIRadioForm::OnlineStationCheck()
{
    // Tested again here, since a posted step may still be queued when StopPlayback clears the
    // flag.
    if (m_bOnlineCheck)
        COnlineCheckStep::Run(GetOnlineCheckoutUrl(), OnlineCheckPage(*this));
}

void CIRadioForm::StartOnlineCheck()
{
    m_bOnlineCheck = 1;
    PostMessage(WM_RADIO_ONLINE_CHECK);
}

void CIRadioForm::OnlineCheckConnected(StationInfo* station)
{
    if (!m_bOnlineCheck || m_bScan || station == nullptr)
        return;
    COnlineCheckStep::Connected(*station, OnlineCheckPage(*this));
    m_ListCtrl.UpdateRowOf(station, TRUE);
}

void CIRadioForm::OnlineCheckStopped(StationInfo* station)
{
    if (m_bOnlineCheck && station != nullptr)
        COnlineCheckStep::Stopped(*station, LoadModuleString(IDS_RADIO_SERVER_FULL), OnlineCheckPage(*this));
}

void CIRadioForm::OnAddStationByUrl()
{
    CAddStationDlg dialog(this);
    if (dialog.DoModal() == IDOK)
        m_ListCtrl.AddUrl(dialog.m_strUrl);
}

void CIRadioForm::OnUpdateStationList()
{
    CDlgInternetUpdatePlaylist dialog([this](const CString& url) { return m_ListCtrl.AddUrl(url); }, this);
    dialog.DoModal();
}

void CIRadioForm::OnOnlineSearch()
{
    CStationOnlineSearchDlg dialog(this);
    dialog.DoModal();
}

LRESULT CIRadioForm::OnOnlineCheck(WPARAM, LPARAM)
{
    OnlineStationCheck();
    return 0;
}
