/*
 * Edits the title filter as a list with one row per rule: field, match and text. OnInitDialog
 * fills the rows from the filter, and the user's changes stay in the list until OnOK rebuilds the
 * rules from it, so cancelling leaves the filter untouched. The rows hold displayed texts, not
 * numbers; m_Fields and m_Matches translate in both directions.
 */
#include "DlgRadioFilter.h"

#include "ListEditDialog.h"

#include <KorAppHelpers.h>
#include <KorWindowUtils.h>
#include <RadioResource.h>
#include <TitleFilter.h>

IMPLEMENT_DYNAMIC(CDlgRadioFilter, CKORResizeableDialog)

BEGIN_MESSAGE_MAP(CDlgRadioFilter, CKORResizeableDialog)
    ON_COMMAND(ID_RADIO_ADD_ENTRY, &CDlgRadioFilter::OnAddEntry)
    ON_COMMAND(ID_RADIO_DELETE_ENTRIES, &CDlgRadioFilter::OnDeleteEntries)
END_MESSAGE_MAP()

namespace {
enum : int { kFieldColumn = 0, kMatchColumn = 1, kTextColumn = 2 };
const double kThird = 1.0 / 3;
}  // namespace

CDlgRadioFilter::CDlgRadioFilter(CWnd* pParent, CRadioTitleFilter& filter)
    : CKORResizeableDialog(IDD_RADIO_FILTER, pParent), m_Filter(filter), m_bEnabled(filter.m_bEnabled ? 1 : 0)
{
    // The order matters: position 0 and 1 match FieldArtist and FieldTitle here, and a bNegate of
    // 0 and 1 below. OnOK tells the choices apart by text, so the two texts of a pair must differ.
    m_Fields.Add(LoadModuleString(IDS_RADIO_FILTER_ARTIST));
    m_Fields.Add(LoadModuleString(IDS_RADIO_FILTER_TITLE));
    m_Matches.Add(LoadModuleString(IDS_RADIO_FILTER_CONTAINS));
    m_Matches.Add(LoadModuleString(IDS_RADIO_FILTER_NOT_CONTAINS));
}

CDlgRadioFilter::~CDlgRadioFilter() = default;

void CDlgRadioFilter::DoDataExchange(CDataExchange* pDX)
{
    CKORResizeableDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RADIO_FILTER_LIST, m_List);
    DDX_Control(pDX, IDOK, m_OkButton);
    DDX_Control(pDX, IDCANCEL, m_CancelButton);
    DDX_Check(pDX, IDC_RADIO_FILTER_ENABLED, m_bEnabled);
}

BOOL CDlgRadioFilter::PreTranslateMessage(MSG* pMsg)
{
    KorRelayToolTipEvent(pMsg, m_ToolTip, this);
    // A key that the list edit takes ends here and does not reach the dialog's own key handling in
    // the base class.
    if (RouteKeyToListEdit(pMsg, m_List))
        return TRUE;
    return CKORResizeableDialog::PreTranslateMessage(pMsg);
}

BOOL CDlgRadioFilter::OnInitDialog()
{
    CKORResizeableDialog::OnInitDialog();
    // Without its tool bar and buttons set up the dialog closes as cancelled, before any row is
    // added.
    if (!SetUpListEditDialog(*this, m_ToolBar, IDC_RADIO_FILTER_TOOLBAR, m_OkButton, m_CancelButton)) {
        EndDialog(IDCANCEL);
        return TRUE;
    }

    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect client;
    m_List.GetClientRect(client);
    const UINT titles[] = {IDS_RADIO_FILTER_TAG, IDS_RADIO_FILTER_TYPE, IDS_RADIO_FILTER_VALUE};
    // The division drops the remainder: a client width of 400 gives three columns of 133 and
    // leaves one pixel over.
    for (int column = 0; column < 3; ++column)
        m_List.InsertColumn(column, LoadModuleString(titles[column]), LVCFMT_LEFT, client.Width() / 3);
    for (const RadioFilterRule& rule : m_Filter.m_Rules)
        AddRow(rule.nField, rule.bNegate, rule.strText);

    BindControlFactors(IDC_RADIO_FILTER_LIST, {kThird, kThird, kThird}, 0, 0, 1, 1);
    KorAddChildToolTips(this, m_ToolTip);
    return TRUE;
}

void CDlgRadioFilter::AddRow(LONG nField, LONG bNegate, LPCSTR lpszText)
{
    // Inserting at the item count appends, which keeps the rows in rule order. A field other than
    // FieldTitle is shown as the artist.
    const int row = m_List.InsertItem(m_List.GetItemCount(), m_Fields[nField == RadioFilterRule::FieldTitle ? 1 : 0]);
    // A negative row means that the insertion failed, and there is no row to put the boxes in.
    if (row < 0)
        return;
    m_List.SetComboBox(row, kFieldColumn, &m_Fields, 0, nField == RadioFilterRule::FieldTitle ? 1 : 0);
    m_List.SetComboBox(row, kMatchColumn, &m_Matches, 0, bNegate != 0 ? 1 : 0);
    m_List.SetItemText(row, kTextColumn, lpszText);
    m_List.SetEdit(row, kTextColumn);
}

void CDlgRadioFilter::OnAddEntry()
{
    // A new row starts as "artist contains" with an empty text.
    AddRow(RadioFilterRule::FieldArtist, 0, "");
}

void CDlgRadioFilter::OnDeleteEntries()
{
    DeleteSelectedRows(m_List);
}

void CDlgRadioFilter::OnOK()
{
    // When the exchange fails the dialog stays open and the filter keeps its rules, as they are
    // cleared only after this check.
    if (!UpdateData(TRUE))
        return;
    m_Filter.m_Rules.clear();
    for (int row = 0; row < m_List.GetItemCount(); ++row) {
        RadioFilterRule rule;
        const CString field = m_List.GetItemText(row, kFieldColumn);
        // Text other than the title's counts as the artist, so each row gives a field that the
        // filter file accepts.
        rule.nField = field == m_Fields[1] ? RadioFilterRule::FieldTitle : RadioFilterRule::FieldArtist;
        rule.bNegate = m_List.GetItemText(row, kMatchColumn) == m_Matches[1] ? 1 : 0;
        rule.strText = m_List.GetItemText(row, kTextColumn);
        m_Filter.m_Rules.push_back(rule);
    }
    // The comparison yields exactly 0 or 1, the only values that CRadioTitleFilter::Load accepts
    // for the flag.
    m_Filter.m_bEnabled = m_bEnabled != 0;
    EndDialog(IDOK);
}
