// The audio/video conversion page (view 3): a list of media files, or of one
// DVD's titles and chapters, or of a VCD/SVCD's files; a preview player; the
// screen size, quality and destination of the conversion; Start runs one
// encoding job per file, checked title or enabled chapter behind the
// conversion progress dialog. The list's rows and the page's rules are
// plain classes (ConvertListRows.h, ConvertPageRules.h, VideoCdFolder.h).
#pragma once

#include <WharfFormView.h>
#include <KORDriveSizesCombo.h>
#include <KOREditFileOrFolder.h>
#include <KORFileDropTarget.h>
#include <KORLabel.h>
#include <KORSkinButton.h>

#include "ConvertInfo.h"
#include "ConvertListCtrl.h"
#include "ConvertListRows.h"
#include "DSGMediaPlayer.h"

#include <memory>
#include <vector>

class CDSLibBatchEncoder;
class CDSLibBEProfile;
class EncoderProfileStore;
struct ConversionChoices;

// Posted to the page by the preview callback when it comes from another
// thread: lParam a DSGPlayerNotification on the heap that the page deletes.
#define WM_CONVERT_PREVIEW_NOTIFY (WM_USER + 14)
// Posted by the DVD button: the chosen folder is read.
#define WM_CONVERT_READ_DISC_FOLDER (WM_USER + 13)

class CAudioVideoConvertForm : public CWharfFormView
{
    DECLARE_DYNCREATE(CAudioVideoConvertForm)
public:
    CAudioVideoConvertForm();
    ~CAudioVideoConvertForm() override;

    void OnInitialUpdate() override;
    // On activation the settings are read again; H.264 fixes the screen size at 320 x 240.
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    // Rebuilds the list from the entries; E_FAIL on an entry of unknown kind.
    HRESULT FillList();
    void UpdateDeleteButton();
    // The drop filter: the extension is one of "SupportedFormats".
    static BOOL IsSupportedMediaFile(LPVOID pContext, LPCSTR lpszPath);
    // The player's callback (any thread): pUserData is the page as a CObject*.
    static int OnPreviewNotify(void* pUserData, const DSGPlayerNotification* pNotification);

    // Analyses the files into entries (replacing a listed disc) and refills the list.
    void AddFiles(const CStringArray& paths);
    // Reads a VCD/SVCD or DVD folder into the list as the DVD button does.
    void ReadDiscFolder(const CString& folder);

    // Start: 0 after a run, 1 when no job was built, E_FAIL without a profile.
    HRESULT StartConversion();
    // Device profile 9 turned into the run's settings by the page's choices.
    CDSLibBEProfile* BuildFormatSettings();
    // The jobs of the list added to the page's encoder; the names of those it refused are kept for Start.
    HRESULT BuildEncoderJobs(CDSLibBEProfile* pSettings);

    CConvertInfoList& GetEntries() { return m_entries; }
    CXListCtrl& GetList() { return m_list; }
    bool ListHoldsDisc() const { return m_listHoldsDisc; }
    CConvertInfo* GetCurrentEntry() const { return m_currentEntry; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnListItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListKeyDown(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListDoubleClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListRightClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnListColumnClick(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnAddFiles();
    afx_msg void OnDelete();
    afx_msg void OnProperties();
    afx_msg void OnPlay();
    afx_msg void OnAddMetaInformation();
    afx_msg void OnChooseDvdFolder();
    afx_msg void OnStart();
    afx_msg void OnFitToCloseUp();
    afx_msg LRESULT OnReadDiscFolder(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListComboSelection(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnListCheckboxClicked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPostedPreviewNotify(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void InitColumns();
    void BindLayout();
    void SetUpLooks();
    void FillCombos();
    void ReadSettings();
    void ForgetDisc();
    // The fit-to chooser is enabled while at most one row is checked.
    void EnableFitTo();
    // The entry that the row's first cell holds; null when none.
    CConvertInfo* RowEntry(int row) const;
    // The row's entry, title (-1 for a file) and chapter (-1 for a title).
    CConvertInfo* RowItem(int row, int& title, int& chapter) const;
    // The same for a row that exists and is enabled; null otherwise.
    CConvertInfo* EnabledRowItem(int row, int& title, int& chapter) const;
    // Start, end and the texts of the item that a row stands for.
    void ShowItemTimes(LONGLONG start, LONGLONG end);
    void OpenRowInPlayer(int row, CConvertInfo* entry, int title, int chapter);
    int HandlePreviewNotify(const DSGPlayerNotification& notification);
    CString ThumbnailFolder() const;
    ConversionChoices Choices();

    DSGPlayerAppearance m_playerAppearance;
    CDSGMediaPlayer m_player;
    bool m_stretchBorders = false;
    int m_videoCodec = 0;
    CConvertInfoList m_entries;
    CConvertInfo* m_currentEntry = nullptr;
    ConvertDefaultChoices m_defaults;
    ConvertListContent m_rows;
    CConvertListCtrl m_list;
    CImageList m_images;
    CKOREditFileOrFolder m_destinationEdit;
    CKORLabel m_infoLabel;
    CKORLabel m_destinationLabel;
    CKORLabel m_sourceLabel;
    CKORSkinButton m_addButton;
    CKORSkinButton m_deleteButton;
    CKORSkinButton m_dvdButton;
    CKORSkinButton m_startButton;
    CComboBox m_screenSizeCombo;
    CComboBox m_qualityCombo;
    CButton m_renameCheck;
    CString m_dvdFolder;
    CString m_destinationFolder;
    int m_previewTitle = -1;
    int m_previewChapter = 0;
    bool m_listHoldsDisc = false;
    bool m_uniqueNames = true;
    CKORDriveSizesCombo m_fitToCombo;
    CKORDriveSizesCombo m_splitSizeCombo;
    std::unique_ptr<CKORFileDropTarget> m_dropTarget;
    std::unique_ptr<CDSLibBatchEncoder> m_encoder;
    std::unique_ptr<EncoderProfileStore> m_profileStore;
    std::vector<CString> m_refusedJobs;
};
