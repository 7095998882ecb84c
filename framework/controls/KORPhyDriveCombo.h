// The source of a DVD job: a recorder's drive, a DVD folder on disk or an
// image file, chosen in a combo box and described in a document (volume
// label, size and the size text) through a data-exchange function.
#pragma once

#include <afxwin.h>
#include <afxdlg.h>
#include <afxdoc.h>

// Item data of the folder and image-file entries; any entry whose data has
// bit 7 set is one of them, the others hold device addresses.
const DWORD KOR_SOURCE_FOLDER = 129;
const DWORD KOR_SOURCE_IMAGE = 130;

class CKORPhyDriveDoc : public CDocument
{
public:
    // Stores and loads only the source.
    void Serialize(CArchive& ar) override;

    CString m_strFolderPath;   // the chosen DVD folder
    CString m_strImagePath;    // the chosen image file
    CString m_strImageFilter;  // filter of the image file dialog
    int m_nSource = -1;        // a device address, KOR_SOURCE_FOLDER or KOR_SOURCE_IMAGE
    CString m_strDrive;        // drive of the chosen device
    CString m_strVolumeLabel;  // label of the disc, or the title of a folder or image
    ULONGLONG m_nSize = 0;     // bytes the job reads (0 for folders and images)
    ULONGLONG m_nDiscCapacity = 0;
    ULONGLONG m_nLargestTitleSet = 0;
    CString m_strSize;                    // the size as shown
    bool m_bLargestTitleSetOnly = false;  // the size is the largest title set, not the capacity
};

class CKORPhyDriveCombo : public CComboBox
{
public:
    // The folder and image entries open their dialogs; the parent is told of the change too.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    CKORPhyDriveDoc* m_pDoc = nullptr;  // set by the data exchange, not owned

private:
    void ChooseFolder(int index);
    void ChooseImage(int index);
    // Shows the idle text again in the entry with the data when it shows a path.
    void ResetEntry(DWORD data, UINT nIdleTextId);
    // The entry shows the text, keeps the data and is selected.
    void ReplaceEntry(int index, LPCSTR text, DWORD data);
};

// Loading fills the combo on first use (recorders) and works out the
// document for the chosen entry; saving takes the chosen entry's source.
// A control that cannot be subclassed throws CNotSupportedException*.
void AFXAPI DDX_KorPhyDriveCombo(CDataExchange* pDX, CKORPhyDriveDoc& doc, CKORPhyDriveCombo& combo, int nIDC);
// The size text ("n MB", empty below one megabyte) and the title of the
// document's folder or image: the image file's size, the folder's files.
void KorSourceTitle(const CKORPhyDriveDoc& doc, CString& sizeText, CString& title);
// Enables or disables the dialog item when it exists.
void KorEnableDlgItem(CDataExchange* pDX, int nIDC, BOOL bEnable);
