/*
 * Carries out the editor page's commands through the NCT editor control and keeps the document's
 * flags, path and ID3v1 block beside it. RunCommand is the way in: it sends file commands to New,
 * Open and Save, playing to Transport, and the rest through Edit, which turns a failed call into a
 * message. New and Open first go through AskToSave, which may itself call Save. Saving an MP3 with
 * a kept block takes two steps: Save notes the target file, and OnEndOperation appends the block
 * when the control reports the end.
 */
#include "EditDocument.h"

#include "AudioToolsHost.h"
#include "AudioToolsResource.h"
#include "EditFileFilters.h"
#include "NctComError.h"

#include <KORFileTool.h>
#include <KorAppHelpers.h>
#include <KorMessagePump.h>
#include <KorTrace.h>
#include <RadioProfileKeys.h>

#include <shlobj.h>
#include <shlwapi.h>

#define EDIT_TRACE(hr) TraceHResult("EditDocument", __LINE__, (hr))

namespace {

constexpr LONG kNewFrequency = 44100;
constexpr LONG kNewChannels = 2;
constexpr LONG kWmaProfile = 38;
// Messages queued before a file operation get this long to run.
constexpr DWORD kPumpBeforeFileMs = 200;

// Either encoder is enough. Without a host the answer is false, so a save as MP3 warns.
bool HasMp3Encoder()
{
    const IAudioToolsHost* host = AudioToolsGetHost();
    return host != nullptr && (host->HasAcmMp3Codec() || host->HasLameEncoder());
}

// An editing call that failed: traced and told, the document unchanged.
void ReportComError(const _com_error& error)
{
    EDIT_TRACE(error.Error());
    IErrorInfo* info = error.ErrorInfo();
    // Stays null when there is no error info; the text is then empty and the error's own message
    // is shown instead. SysFreeString accepts null.
    BSTR description = nullptr;
    // ErrorInfo hands over a reference of its own, hence the Release.
    if (info != nullptr) {
        info->GetDescription(&description);
        info->Release();
    }
    CString text(description);
    ::SysFreeString(description);
    if (text.IsEmpty())
        text = error.ErrorMessage();
    AfxMessageBox(text, MB_ICONERROR);
}

// A BSTR for one call, freed after it.
class ComBstr
{
public:
    explicit ComBstr(const CString& text) : m_bstr(text.AllocSysString()) {}
    ~ComBstr() { ::SysFreeString(m_bstr); }
    // A copy would free the same string twice.
    ComBstr(const ComBstr&) = delete;
    ComBstr& operator=(const ComBstr&) = delete;
    BSTR Get() const { return m_bstr; }

private:
    BSTR m_bstr;
};

}  // namespace

CString CEditDocument::StartFolder()
{
    CWinApp* app = AfxGetApp();
    CString folder = app != nullptr ? app->GetProfileString(kKorSettingsSection, kRadioMusicFolderKey, "") : CString();
    // A stored folder that no longer exists counts as unset.
    if (folder.IsEmpty() || !FileExists(folder)) {
        char music[MAX_PATH] = {};
        CKORFileTool::GetSpecialFolderPath(CSIDL_MYMUSIC, music);
        folder = music;
    }
    return folder;
}

void CEditDocument::RunCommand(UINT nId)
{
    if (!m_pEditor)
        return;
    // These commands come before the m_bOpen test below, so they are also reached when no document
    // is open.
    switch (nId) {
    case ID_AUDIOEDIT_NEW:
        New();
        return;
    case ID_AUDIOEDIT_OPEN:
        Open();
        return;
    case ID_AUDIOEDIT_SAVE:
    case ID_AUDIOEDIT_SAVE_AS:
        Save();
        return;
    case ID_AUDIOEDIT_PLAY:
    case ID_AUDIOEDIT_PAUSE:
    case ID_AUDIOEDIT_STOP:
        Transport(nId);
        return;
    case ID_AUDIOEDIT_RECORD:
        if (!m_bOpen)
            New();
        // New can fail and leave nothing open, so the flag is tested again before recording.
        if (m_bOpen)
            Edit([this] { return m_pEditor->Record(RECORD_MIX); });
        return;
    }
    if (!m_bOpen)
        return;
    IAudioEditor2* editor = m_pEditor.Get();
    switch (nId) {
    case ID_AUDIOEDIT_CUT:
        Edit([editor] { return editor->Cut(); });
        break;
    // A copy leaves the document as it was.
    case ID_AUDIOEDIT_COPY:
        Edit([editor] { return editor->Copy(); }, false);
        break;
    case ID_AUDIOEDIT_PASTE:
        Edit([editor] { return editor->Paste(); });
        break;
    case ID_AUDIOEDIT_UNDO:
        Edit([editor] { return editor->Undo(); });
        break;
    case ID_AUDIOEDIT_REDO:
        Edit([editor] { return editor->Redo(); });
        break;
    case ID_AUDIOEDIT_ZOOM_IN:
        // Zooming changes the view and not the sound, so it leaves the modified flag alone.
        Edit([editor] { return editor->ZoomIn(); }, false);
        break;
    case ID_AUDIOEDIT_ZOOM_OUT:
        Edit([editor] { return editor->ZoomOut(); }, false);
        break;
    case ID_AUDIOEDIT_ZOOM_FULL:
        Edit([editor] { return editor->ZoomFull(); }, false);
        break;
    case ID_AUDIOEDIT_AMPLIFY_UP:
        // Transform can throw as well. Calling it inside the lambda puts it under the try in Edit,
        // so its failure is reported like that of the effect itself.
        Edit([this] { return Transform()->Amplify(120); });
        break;
    case ID_AUDIOEDIT_AMPLIFY_DOWN:
        Edit([this] { return Transform()->Amplify(80); });
        break;
    case ID_AUDIOEDIT_SILENCE:
        Edit([this] { return Transform()->Silence(); });
        break;
    case ID_AUDIOEDIT_FADE_IN:
        Edit([this] { return Transform()->Fade(0, 100); });
        break;
    case ID_AUDIOEDIT_FADE_OUT:
        Edit([this] { return Transform()->Fade(100, 0); });
        break;
    case ID_AUDIOEDIT_INVERT:
        Edit([this] { return Transform()->Invert(); });
        break;
    case ID_AUDIOEDIT_NORMALIZE:
        Edit([this] { return Transform()->Normalize(80, VARIANT_TRUE); });
        break;
    case ID_AUDIOEDIT_REVERSE:
        Edit([this] { return Transform()->Reverse(); });
        break;
    }
}

// The call runs inside the try, so both a failed HRESULT, which NctCheck throws, and an exception
// from within the call end in one message. The early return then leaves m_bModified as it was.
template <class Call>
void CEditDocument::Edit(Call call, bool bMarksModified)
{
    try {
        NctCheck(call(), m_pEditor.Get());
    } catch (const _com_error& error) {
        ReportComError(error);
        return;
    }
    if (bMarksModified)
        m_bModified = true;
}

// Throws _com_error, so it belongs inside a call given to Edit. The returned pointer holds its
// reference until the caller's whole statement has run.
Microsoft::WRL::ComPtr<IAudioEditor2Transform> CEditDocument::Transform() const
{
    Microsoft::WRL::ComPtr<IAudioEditor2Transform> transform;
    NctCheck(m_pEditor->get_Transform(&transform), m_pEditor.Get());
    return transform;
}

// While paused, both Play and Pause continue. For example, Pause, Pause, Stop calls Pause,
// Continue and Stop, and m_bPaused goes true, false, false. The flag changes after the check, so a
// failed call leaves it matching the last call that worked.
void CEditDocument::Transport(UINT nId)
{
    try {
        if (nId == ID_AUDIOEDIT_STOP) {
            NctCheck(m_pEditor->Stop(), m_pEditor.Get());
            m_bPaused = false;
        } else if (m_bPaused) {
            NctCheck(m_pEditor->Continue(), m_pEditor.Get());
            m_bPaused = false;
        } else if (nId == ID_AUDIOEDIT_PAUSE) {
            NctCheck(m_pEditor->Pause(), m_pEditor.Get());
            m_bPaused = true;
        } else {
            NctCheck(m_pEditor->Play(PLAY_NORMALPLAY), m_pEditor.Get());
        }
    } catch (const _com_error& error) {
        ReportComError(error);
    }
}

bool CEditDocument::AskToSave(UINT nType)
{
    if (!m_bOpen || !m_bModified)
        return true;
    switch (AfxMessageBox(IDS_EDIT_SAVE_CHANGES, nType)) {
    case IDCANCEL:
        return false;
    case IDYES:
        // A cancelled save dialog also gives false here, so the New or Open that asked stops and
        // the changes stay in the editor.
        return Save();
    default:
        return true;
    }
}

void CEditDocument::New()
{
    if (!AskToSave(MB_YESNOCANCEL | MB_ICONINFORMATION))
        return;
    try {
        // The path, flags and block below change only once the control has its new document; a
        // failure leaves them describing the old one.
        NctCheck(m_pEditor->New(kNewFrequency, kNewChannels), m_pEditor.Get());
    } catch (const _com_error& error) {
        ReportComError(error);
        return;
    }
    m_strPath.Empty();
    m_bOpen = true;
    m_bModified = false;
    // The block belonged to the file of the document that went.
    m_id3.reset();
}

void CEditDocument::Open()
{
    if (!AskToSave(MB_YESNOCANCEL | MB_ICONINFORMATION))
        return;
    CString path;
    if (!m_pDialogs->ChooseOpenPath(EditOpenFilter(), StartFolder() + "\\.", path))
        return;
    KorPumpMessages(nullptr, kPumpBeforeFileMs);
    // A failed open keeps the previous document as it was.
    std::optional<Id3v1Block> block;
    // Read into a local, because m_id3 must go on belonging to the old document if this or the
    // control's open fails.
    if (!ReadId3v1Block(path, block)) {
        AfxMessageBox(IDS_AUDIO_FILE_NOT_ACCESSIBLE, MB_ICONERROR);
        return;
    }
    try {
        const ComBstr name(path);
        NctCheck(m_pEditor->Open(name.Get(), FORMAT_DEFAULT), m_pEditor.Get());
    } catch (const _com_error& error) {
        EDIT_TRACE(error.Error());
        AfxMessageBox(IDS_AUDIO_FILE_NOT_ACCESSIBLE, MB_ICONERROR);
        return;
    }
    m_strPath = path;
    m_bOpen = true;
    m_bModified = false;
    // Empty for a file without a tag, which also drops the block of the file before it.
    m_id3 = block;
}

bool CEditDocument::Save()
{
    CString path;
    int filterIndex = 0;
    if (!m_pDialogs->ChooseSavePath(EditSaveFilter(), StartFolder() + "\\.", path, filterIndex))
        return false;
    // PathFindExtensionA points at the closing zero when there is no extension. With the third
    // filter, "song" becomes "song.wma". This has to happen before EditSaveKindOf, which goes by
    // the extension alone.
    if (*::PathFindExtensionA(path) == '\0')
        path += EditSaveDefaultExtension(filterIndex);
    const EditSaveKind kind = EditSaveKindOf(path);
    try {
        FormatTypeConstants type = FORMAT_DEFAULT;
        Microsoft::WRL::ComPtr<IAudioEditor2FileFormat> format;
        switch (kind) {
        case EditSaveKind::Wma:
            NctCheck(m_pEditor->get_FileFormat(&format), m_pEditor.Get());
            // The details are set on the control's format object beforehand, since the Save call
            // below carries only the file type.
            NctCheck(format->SetFormatWMA(kWmaProfile), format.Get());
            type = FORMAT_WMA;
            break;
        case EditSaveKind::Wav:
            NctCheck(m_pEditor->get_FileFormat(&format), m_pEditor.Get());
            NctCheck(format->SetFormatPCM(44100, 2, 16), format.Get());
            type = FORMAT_WAV;
            break;
        case EditSaveKind::Mp3:
            // A missing encoder only warns: the save still goes ahead, with FORMAT_MP3 in place of
            // FORMAT_DEFAULT, and an error from the control ends in the catch below.
            if (!HasMp3Encoder()) {
                AfxMessageBox(IDS_AUDIO_NO_CODEC, MB_ICONEXCLAMATION);
                type = FORMAT_MP3;
            }
            break;
        case EditSaveKind::Other:
            break;
        }
        KorPumpMessages(nullptr, kPumpBeforeFileMs);
        // Both members are set before the call, so an end reported while Save is still running
        // already finds them.
        m_bSaveInProgress = true;
        m_strTagTarget = kind == EditSaveKind::Mp3 && m_id3 ? path : CString();
        const ComBstr name(path);
        NctCheck(m_pEditor->Save(name.Get(), VARIANT_FALSE, type), m_pEditor.Get());
    } catch (const _com_error& error) {
        EDIT_TRACE(error.Error());
        // Undone so that the end of some later operation does not append the block to this file.
        m_bSaveInProgress = false;
        m_strTagTarget.Empty();
        ReportSaveError();
        return false;
    }
    m_strPath = path;
    m_bModified = false;
    return true;
}

void CEditDocument::ReportSaveError()
{
    // The result of the query is not checked; if it sets nothing, this start value leads to the
    // general message in the last branch.
    LONG error = NCTERR_NONE;
    m_pEditor->get_LastErrorNum(&error);
    if (error == NCTERR_ACMDRIVER)
        AfxMessageBox(IDS_AUDIO_NO_CODEC, MB_ICONERROR);
    else if (error == NCTERR_FORMATNOTSUPPORT)
        AfxMessageBox(IDS_AUDIO_FORMAT_NOT_SUPPORTED, MB_ICONEXCLAMATION);
    else
        AfxMessageBox(IDS_AUDIO_FILE_NOT_ACCESSIBLE, MB_ICONERROR);
}

void CEditDocument::OnEndOperation()
{
    // The control's other block operations end here too, so the flag and target pick out a save
    // that wants the block. A failed append is only traced, as the audio itself is already
    // written.
    if (m_bSaveInProgress && !m_strTagTarget.IsEmpty() && m_id3 && !AppendId3v1Block(m_strTagTarget, *m_id3))
        EDIT_TRACE(HRESULT_FROM_WIN32(::GetLastError()));
    m_bSaveInProgress = false;
    m_strTagTarget.Empty();
}

void CEditDocument::OnLeave()
{
    // There is no Cancel because the page is already going, and for the same reason the result of
    // Save is not used.
    if (m_pEditor && m_bOpen && m_bModified &&
        AfxMessageBox(IDS_EDIT_SAVE_CHANGES, MB_YESNO | MB_ICONINFORMATION) == IDYES)
        Save();
}

CString CEditDocument::FormatText() const
{
    Microsoft::WRL::ComPtr<IAudioEditor2FileInfo> info;
    NctCheck(m_pEditor->get_FileInfo(&info), m_pEditor.Get());
    BSTR format = nullptr;
    NctCheck(info->get_FormatString(&format), info.Get());
    CString formatText(format);
    ::SysFreeString(format);
    // The BSTR is freed before the next checks, which may throw and would otherwise leak it.
    formatText.Trim();
    Microsoft::WRL::ComPtr<IAudioEditor2Position> position;
    NctCheck(m_pEditor->get_Position(&position), m_pEditor.Get());
    LONG samples = 0;
    NctCheck(position->get_TotalSamples(&samples), position.Get());
    double seconds = 0;
    NctCheck(position->SamplesToSec(samples, &seconds), position.Get());
    CString text;
    // For 441000 samples that the control counts as 10 seconds, the text after the format reads
    // "10.00 sec; 441000" and then the word from the resources. The casts are needed because a
    // variadic call takes plain string pointers.
    text.Format("%s %.2f sec; %d %s", static_cast<LPCSTR>(formatText), seconds, static_cast<int>(samples),
                static_cast<LPCSTR>(LoadModuleString(IDS_EDIT_SAMPLES)));
    return text;
}
