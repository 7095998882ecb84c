// A combo box of target sizes (disc or file-split sizes) from the string
// table; its last entry opens a small editor for a custom size with a unit.
#pragma once

#include <afxwin.h>

#include <memory>
#include <vector>

// Sent by the size editor to its combo when editing ends, and by the combo
// to its parent (wParam = the combo's control id, lParam 0).
#define WM_KOR_DRIVESIZE_CHANGED (WM_USER + 104)

class CKORDriveSizesCombo;

// The custom-size editor: a pop-up over the combo with a value field and a
// unit list. Enter and losing activation take the value, Esc does not; the
// field lets only digits and the editing keys through.
class CKORInnerDriveSizesCombo : public CWnd
{
public:
    enum { IDC_VALUE = 1125, IDC_UNIT = 1126 };

    CKORInnerDriveSizesCombo(CKORDriveSizesCombo* pOwnerCombo, int nFixedUnit);
    ~CKORInnerDriveSizesCombo() override;

    // Creates the editor over the combo's screen rectangle, owned by the
    // combo's parent's parent, and focuses the value field.
    BOOL Open();
    // The edited size in bytes; 0 when none was taken.
    LONGLONG GetSize() const { return m_nSize; }
    // Takes the value when asked, then tells the owner combo; only the first call counts.
    void EndEditing(bool bTakeValue);

protected:
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);

    DECLARE_MESSAGE_MAP()

private:
    // The edit of the value field: filters the keys.
    class CValueEdit : public CWnd
    {
    public:
        explicit CValueEdit(CKORInnerDriveSizesCombo& editor) : m_editor(editor) {}

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    private:
        CKORInnerDriveSizesCombo& m_editor;
    };

    void TakeValue();

    LONGLONG m_nSize = 0;
    CKORDriveSizesCombo* m_pOwnerCombo;
    CComboBox m_valueField;
    CComboBox m_unitList;
    CValueEdit m_valueEdit;
    int m_nFixedUnit;
    bool m_bEnded = false;
};

class CKORDriveSizesCombo : public CComboBox
{
    DECLARE_DYNAMIC(CKORDriveSizesCombo)
public:
    CKORDriveSizesCombo();
    ~CKORDriveSizesCombo() override;
    CKORDriveSizesCombo(const CKORDriveSizesCombo&) = delete;
    CKORDriveSizesCombo& operator=(const CKORDriveSizesCombo&) = delete;

    // With a string id: the list from the string table (the string holds
    // the number of entries n, the next n strings "bytes label"; the last
    // entry is the custom one and shows a custom size above 0); the entry of
    // the custom size is selected, else the first. With 0: appends an entry
    // of the custom size (item data its megabytes) and selects the first.
    void FillSizes(UINT nStringId, LONGLONG customSize);
    // The selected entry's size in bytes; without a size table its item data; 0 without a selection.
    LONGLONG GetSelectedSize() const;
    // The text of a custom entry.
    static CString FormatSize(LONGLONG size);

    int m_nFixedUnit = -1;  // the editor's unit (0 B, 1 KB, 2 MB, 3 GB); -1 the user chooses

protected:
    afx_msg void OnSelChange();
    afx_msg LRESULT OnDriveSizeChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    void CloseEditor();

    std::unique_ptr<CKORInnerDriveSizesCombo> m_pEditor;
    std::vector<LONGLONG> m_sizes;
    bool m_bCustomAllowed = false;
    int m_nLastSelection = -1;
};
