// The audio editor page's document: the editor control behind IAudioEditor2,
// the document commands (new, open, save with the question about unsaved
// changes), the editing and playing commands, and the ID3v1 block of the
// opened MP3 that a save as MP3 puts back. The file dialogs go through an
// interface that tests answer; message boxes through the application.
#pragma once

#include <afxwin.h>

#include "Id3v1Block.h"
#include <NctAudio.h>

#include <wrl/client.h>

class IEditFileDialogs
{
public:
    // startName: the start folder followed by "\.". False when cancelled.
    virtual bool ChooseOpenPath(const CString& filter, const CString& startName, CString& path) = 0;
    // filterIndex: the chosen filter, 1 for the first.
    virtual bool ChooseSavePath(const CString& filter, const CString& startName, CString& path, int& filterIndex) = 0;

protected:
    ~IEditFileDialogs() = default;
};

class CEditDocument
{
public:
    explicit CEditDocument(IEditFileDialogs& dialogs) : m_pDialogs(&dialogs) {}

    void SetEditor(IAudioEditor2* pEditor) { m_pEditor = pEditor; }
    void SetDialogs(IEditFileDialogs& dialogs) { m_pDialogs = &dialogs; }

    // One of the page's commands (ID_AUDIOEDIT_NEW to ID_AUDIOEDIT_RECORD).
    // Editing commands do nothing without an open document.
    void RunCommand(UINT nId);
    // The control finished a block operation: a finished save as MP3 gets
    // the ID3v1 block of the document's file.
    void OnEndOperation();
    // The page goes: unsaved changes may be saved (Yes or No).
    void OnLeave();

    // "<format> <seconds> sec; <samples> <Samples>"; throws _com_error.
    CString FormatText() const;

    bool IsOpen() const { return m_bOpen; }
    bool IsModified() const { return m_bModified; }
    bool IsPaused() const { return m_bPaused; }
    bool IsSaveInProgress() const { return m_bSaveInProgress; }
    const CString& Path() const { return m_strPath; }
    const std::optional<Id3v1Block>& Id3Block() const { return m_id3; }

    // The folder the file dialogs start in: "Settings" "MusicFolder" when it
    // exists, else the user's music folder.
    static CString StartFolder();

private:
    void New();
    void Open();
    // Saves the whole document under a chosen name; true when it was written.
    bool Save();
    // The question about unsaved changes: false when the command stops
    // (Cancel, or Yes and the save failed).
    bool AskToSave(UINT nType);
    // An editing call; the document is modified when it succeeded and marks.
    template <class Call>
    void Edit(Call call, bool bMarksModified = true);
    void Transport(UINT nId);
    void ReportSaveError();
    Microsoft::WRL::ComPtr<IAudioEditor2Transform> Transform() const;

    IEditFileDialogs* m_pDialogs;
    Microsoft::WRL::ComPtr<IAudioEditor2> m_pEditor;
    bool m_bOpen = false;
    bool m_bModified = false;
    bool m_bPaused = false;
    bool m_bSaveInProgress = false;
    CString m_strPath;
    // The block of the file the document was opened from.
    std::optional<Id3v1Block> m_id3;
    // The file that gets the block when the save in progress ends.
    CString m_strTagTarget;
};
