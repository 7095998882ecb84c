#include "StationListCtrl.h"

#include <StationList.h>

IMPLEMENT_DYNAMIC(CStationListCtrl, CXListCtrl)

const double CStationListCtrl::s_ColumnGrowth[6] = {0.3, 0.5, 0.2, 0, 0, 0};

BEGIN_MESSAGE_MAP(CStationListCtrl, CXListCtrl)
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
END_MESSAGE_MAP()

CStationListCtrl::CStationListCtrl() : m_crSelectedBack(0xCDCDCD) {}
CStationListCtrl::~CStationListCtrl() = default;

void CStationListCtrl::Init(LPCSTR path, DWORD filter)
{
    Load(path, filter);
}

void CStationListCtrl::Load(LPCSTR path, DWORD filter)
{
    m_pStationList.reset();
    m_pStationList = std::make_unique<CStationList>(path);
    m_dwFilter = filter;
}

void CStationListCtrl::Fill(DWORD filter) { m_dwFilter = filter; }
void CStationListCtrl::AddRow(StationEntry*) {}
StationEntry* CStationListCtrl::GetEntry(int) { return nullptr; }
StationInfo* CStationListCtrl::GetInfo(int, BOOL) { return nullptr; }
StationEntry* CStationListCtrl::FindEntryByUrl(LPCSTR) { return nullptr; }
int CStationListCtrl::GetSelectedCount() { return 0; }
HRESULT CStationListCtrl::SelectEntry(StationEntry*) { return E_FAIL; }
HRESULT CStationListCtrl::SelectInfo(StationInfo*) { return E_FAIL; }
HRESULT CStationListCtrl::SelectUrl(LPCSTR) { return S_FALSE; }
void CStationListCtrl::UpdateRow(BOOL, int) {}
HRESULT CStationListCtrl::UpdateRowOf(StationInfo*, BOOL) { return E_FAIL; }
void CStationListCtrl::UpdateStatus(int) {}
HRESULT CStationListCtrl::UpdateStatusOf(StationInfo*) { return E_FAIL; }
HRESULT CStationListCtrl::AddUrl(CString) { return E_FAIL; }
HRESULT CStationListCtrl::ImportFile(LPCSTR) { return E_FAIL; }
HRESULT CStationListCtrl::DeleteRow(int) { return S_FALSE; }
HRESULT CStationListCtrl::EditProperties(int) { return E_FAIL; }
void CStationListCtrl::AddSelectedToFavorite(int) {}
HRESULT CStationListCtrl::ExportAll(LPCSTR) { return E_FAIL; }
HRESULT CStationListCtrl::ExportSelection(LPCSTR) { return E_FAIL; }
int CStationListCtrl::OnCompareItems(LPARAM, LPARAM, int) { return 0; }
void CStationListCtrl::OnCustomDraw(NMHDR*, LRESULT*) {}
void CStationListCtrl::OnContextMenu(CWnd*, CPoint) {}
void CStationListCtrl::OnDropFiles(HDROP) {}
int CompareStationColumn(const StationEntry&, const StationEntry&, int) { return 0; }
