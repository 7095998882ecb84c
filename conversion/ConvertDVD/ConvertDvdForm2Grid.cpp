// The title grid in the page: made in place of its placeholder, filled from
// the scanned entry, its notices turned into the preview's choices.
#include "ConvertDvdForm2.h"

#include "DvdGridResource.h"
#include "ExtractPageResource.h"

namespace {

const int kNameColumnWidth = 220;

}  // namespace

void CConvertDvdForm2::CreateTitleGrid()
{
    CWnd* placeholder = GetDlgItem(IDC_EXTRACT_GRID);
    if (placeholder == nullptr)
        return;
    CRect rect;
    placeholder->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // The grid takes the placeholder's place in the tab order too.
    const HWND hPrevious = ::GetWindow(placeholder->m_hWnd, GW_HWNDPREV);
    placeholder->DestroyWindow();
    CBCGPropListCustom& list = m_grid.List();
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP, rect, this, IDC_EXTRACT_GRID);
    ::SetWindowPos(list.GetSafeHwnd(), hPrevious != nullptr ? hPrevious : HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    list.EnableHeaderCtrl(FALSE);
    list.SetVSDotNetLook(FALSE);
    list.EnableDescriptionArea(FALSE);
    list.SetLeftColumnWidth(kNameColumnWidth);
}

void CConvertDvdForm2::RefreshTitleGrid()
{
    const CConvertInfoOld* entry = m_titles.GetFirstEntry();
    if (!m_initialised)
        return;
    // An empty list (a protected or unreadable disc) leaves no titles of an earlier disc behind.
    if (entry == nullptr) {
        ClearTitleGrid();
        return;
    }
    m_grid.Build(*entry, m_discName, m_settings.pathNaming, m_settings.tagsMaxLength);
}

void CConvertDvdForm2::ClearTitleGrid()
{
    m_grid.Clear();
}

std::vector<DvdGridTitle> CConvertDvdForm2::ReadTitleGrid() const
{
    return m_grid.Read();
}

LRESULT CConvertDvdForm2::OnGridNotify(WPARAM wParam, LPARAM lParam)
{
    const DvdGridReaction reaction = m_grid.OnNotify(wParam, lParam, m_playerTitle);
    switch (reaction.kind) {
    case DvdGridReaction::SwitchStream:
        m_previewStream = static_cast<int>(reaction.streamId);
        m_player.SelectAudioStream(m_previewStream);
        break;
    case DvdGridReaction::Preview:
        SchedulePreview(static_cast<int>(reaction.title), static_cast<int>(reaction.chapter),
                        static_cast<int>(reaction.streamId));
        break;
    case DvdGridReaction::None:
        break;
    }
    return 0;
}

void CConvertDvdForm2::OnSelectAll()
{
    if (CanChangeSelection())
        SendMessage(WM_DVDGRID_NOTIFY, ID_DVDGRID_SELECT_ALL);
}

void CConvertDvdForm2::OnUnselectAll()
{
    if (CanChangeSelection())
        SendMessage(WM_DVDGRID_NOTIFY, ID_DVDGRID_UNSELECT_ALL);
}

void CConvertDvdForm2::OnUpdateSelectCommands(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanChangeSelection());
}
