/*
 * Carries out the editor's COM calls and mouse input on one document, whose session holds the
 * samples, the selection and the undo steps. New, Open, Play, Record and Stop first go through
 * EndTransport, which silences the player and mixes a running recording into the document. Edits
 * go through Edited, which turns the session's answer into an HRESULT and repaints. The selection
 * is the state shared by mouse, playing and recording: a click leaves an empty one, which serves
 * as the cursor.
 */
#include "AudioEditorControl.h"

#include "EditorParts.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// Pairs the names that callers use through IDispatch with the interface's members. The table is
// built on the first call and shared by all controls after that, so it must hold nothing that
// belongs to one control.
const DispatchTable& Members()
{
    using I = IAudioEditor2;
    static const DispatchTable table = DispatchTable()
                                           .Method(L"New", &I::New)
                                           .Method(L"Open", &I::Open)
                                           .Method(L"Save", &I::Save)
                                           .Method(L"Play", &I::Play)
                                           .Method(L"Record", &I::Record)
                                           .Method(L"Stop", &I::Stop)
                                           .Method(L"Pause", &I::Pause)
                                           .Method(L"Continue", &I::Continue)
                                           .Method(L"ZoomIn", &I::ZoomIn)
                                           .Method(L"ZoomOut", &I::ZoomOut)
                                           .Method(L"ZoomFull", &I::ZoomFull)
                                           .Method(L"Undo", &I::Undo)
                                           .Method(L"Redo", &I::Redo)
                                           .Method(L"Copy", &I::Copy)
                                           .Method(L"Cut", &I::Cut)
                                           .Method(L"Paste", &I::Paste)
                                           .Put(L"TypeBorder", &I::put_TypeBorder)
                                           .Get(L"LastErrorNum", &I::get_LastErrorNum)
                                           .Get(L"Colors", &I::get_Colors)
                                           .Get(L"ScaleX", &I::get_ScaleX)
                                           .Get(L"FileInfo", &I::get_FileInfo)
                                           .Get(L"FileFormat", &I::get_FileFormat)
                                           .Get(L"Position", &I::get_Position)
                                           .Get(L"Transform", &I::get_Transform)
                                           .Get(L"DeviceOutput", &I::get_DeviceOutput)
                                           .Get(L"DeviceInput", &I::get_DeviceInput);
    return table;
}

// A null BSTR counts as an empty string by COM convention. The length comes from SysStringLen, so
// text with a null character inside is not cut short.
std::wstring TextOf(BSTR text)
{
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

}  // namespace

// The document's two callbacks capture this and fire the events. That holds for the document's
// whole life, because members are destroyed before the EventSource base.
AudioEditorControl::AudioEditorControl(IUnknown* outer)
    : OleControl(outer, CLSID_AudioEditor2),
      DispatchImpl<IAudioEditor2>(Members()),
      EventSource(DIID__IAudioEditor2Events),
      m_document({[this](int percent) { Fire(DISPID_NCT_EDITOR_BLOCKOPERATION, {EventLong(percent)}); },
                  [this] { Fire(DISPID_NCT_EDITOR_ENDOPERATION); }})
{
}

// Both devices are stopped while the document and the other members still exist. A recording still
// running is dropped here, whereas EndTransport would mix it in.
AudioEditorControl::~AudioEditorControl()
{
    m_player.Stop();
    m_recorder.Stop();
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    // IDispatch is answered with the IAudioEditor2 pointer, so both interfaces lead to the same
    // table. The casts matter: with several bases, each interface has its own address within the
    // object.
    if (ppv && (riid == IID_IDispatch || riid == IID_IAudioEditor2))
        return GetInterface(static_cast<IAudioEditor2*>(this), ppv);
    if (ppv && riid == IID_IConnectionPointContainer)
        return GetInterface(static_cast<IConnectionPointContainer*>(this), ppv);
    return OleControl::NonDelegatingQueryInterface(riid, ppv);
}

// Callers repaint afterwards where the picture may have changed, as this does not do it.
void AudioEditorControl::EndTransport()
{
    m_player.Stop();
    // The recording goes in at the frame noted by Record, wherever the selection has moved since.
    if (m_recorder.Recording())
        m_document.Session().MixIn(m_recordAt, m_recorder.Stop());
}

HRESULT AudioEditorControl::Edited(bool done)
{
    if (done)
        Invalidate();
    return done ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::New(LONG frequency, LONG channels)
{
    // Runs before the document is replaced, so that a running recording goes into the old sound
    // and not into the new.
    EndTransport();
    const HRESULT hr = m_document.New(frequency, channels);
    // Repaints on failure too, since ending a recording may already have changed the old document.
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Open(BSTR fileName, FormatTypeConstants fileType)
{
    EndTransport();
    const HRESULT hr = m_document.Open(TextOf(fileName), fileType);
    Invalidate();
    return hr;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Save(BSTR fileName, VARIANT_BOOL selectedOnly,
                                                   FormatTypeConstants fileType)
{
    // VARIANT_TRUE is -1, so the flag is compared with VARIANT_FALSE and any other value counts as
    // set.
    return m_document.Save(TextOf(fileName), selectedOnly != VARIANT_FALSE, fileType);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Play(PlayTypeConstants type)
{
    if (type != PLAY_NORMALPLAY)
        return E_INVALIDARG;
    // Comes before the session is read, so that a recording just ended is heard as well.
    EndTransport();
    // The selection, else everything from the cursor on.
    const CEditSession& session = m_document.Session();
    // With an empty selection at frame 1000 of 44100 stereo frames, the range becomes 1000 to
    // 44100, and samples 2000 up to 88200 are copied.
    FrameRange range = session.Selection();
    if (range.Empty())
        range.end = session.Frames();
    // The player gets samples of its own, so edits made during playing do not reach into what it
    // plays.
    PcmClip clip;
    clip.sampleRate = session.Clip().sampleRate;
    clip.channels = session.Clip().channels;
    const auto first = session.Clip().samples.begin() + static_cast<ptrdiff_t>(range.begin * clip.channels);
    clip.samples.assign(first, first + static_cast<ptrdiff_t>(range.Length() * clip.channels));
    return m_player.Play(m_output, std::move(clip));
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Record(RecordTypeConstants type)
{
    if (type != RECORD_MIX)
        return E_INVALIDARG;
    EndTransport();
    const PcmClip& clip = m_document.Session().Clip();
    // Noted now because the user can select elsewhere while recording. A selection that is not
    // empty gives its start; its end does not limit the recording.
    m_recordAt = m_document.Session().Selection().begin;
    // Recording in the document's own rate and channels lets the result be mixed in frame by
    // frame.
    return m_recorder.Start(m_input, clip.sampleRate, clip.channels);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Stop()
{
    // Must be asked before EndTransport, after which the recorder no longer runs.
    const bool recorded = m_recorder.Recording();
    EndTransport();
    if (recorded)
        Invalidate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Pause()
{
    m_player.Pause();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Continue()
{
    m_player.Continue();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::ZoomIn()
{
    m_document.Session().ZoomIn();
    // Zooming reports S_OK and repaints without asking whether the view changed.
    return Edited(true);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::ZoomOut()
{
    m_document.Session().ZoomOut();
    return Edited(true);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::ZoomFull()
{
    m_document.Session().ZoomFull();
    return Edited(true);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Undo()
{
    return Edited(m_document.Session().Undo());
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Redo()
{
    return Edited(m_document.Session().Redo());
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Copy()
{
    // Does not go through Edited: copying leaves the picture as it is, so only the result is
    // translated.
    return m_document.Session().Copy() ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Cut()
{
    return Edited(m_document.Session().Cut());
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::Paste()
{
    return Edited(m_document.Session().Paste());
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::put_TypeBorder(LONG type)
{
    m_border = type;
    Invalidate();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_LastErrorNum(LONG* error)
{
    if (!error)
        return E_POINTER;
    *error = m_document.LastError();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_Colors(IAudioEditor2Colors** colors)
{
    // The part is given this control, through which it reaches the colours, the document and the
    // repainting. The other parts below are made the same way.
    return MakeColorsPart(*this, colors);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_ScaleX(IAudioEditor2ScaleX** scale)
{
    return MakeScaleXPart(*this, scale);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_FileInfo(IAudioEditor2FileInfo** info)
{
    return MakeFileInfoPart(*this, info);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_FileFormat(IAudioEditor2FileFormat** format)
{
    return MakeFileFormatPart(*this, format);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_Position(IAudioEditor2Position** position)
{
    return MakePositionPart(*this, position);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_Transform(IAudioEditor2Transform** transform)
{
    return MakeTransformPart(*this, transform);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_DeviceOutput(IAudioEditor2Device** device)
{
    // One kind of part serves both directions; true stands for the output device, false for the
    // input.
    return MakeDevicePart(*this, true, device);
}

HRESULT STDMETHODCALLTYPE AudioEditorControl::get_DeviceInput(IAudioEditor2Device** device)
{
    return MakeDevicePart(*this, false, device);
}

HRESULT AudioEditorControl::SelectOutput(LONG device)
{
    // The sign is tested before the cast, which would turn a negative number into a huge one. With
    // two devices, 0 and 1 are accepted. The choice is used by the next Play; sound already
    // playing stays on its device.
    if (device < 0 || static_cast<UINT>(device) >= waveOutGetNumDevs())
        return HRESULT_FROM_WIN32(ERROR_DEV_NOT_EXIST);
    m_output = static_cast<UINT>(device);
    return S_OK;
}

HRESULT AudioEditorControl::SelectInput(LONG device)
{
    if (device < 0 || static_cast<UINT>(device) >= waveInGetNumDevs())
        return HRESULT_FROM_WIN32(ERROR_DEV_NOT_EXIST);
    m_input = static_cast<UINT>(device);
    return S_OK;
}

HRESULT AudioEditorControl::ApplyEffect(const CEditSession::Effect& effect)
{
    return Edited(m_document.Session().Apply(effect));
}

void AudioEditorControl::Paint(HDC dc, const RECT& area)
{
    PaintWaveform(dc, area, m_document.Session(), m_colors);
    if (m_border) {
        // The hollow brush keeps Rectangle from filling over the waveform. The old pen and brush
        // are put back because the DC belongs to the caller; stock objects need no deleting.
        HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
        HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, area.left, area.top, area.right, area.bottom);
        SelectObject(dc, brush);
        SelectObject(dc, pen);
    }
}

void AudioEditorControl::OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    RECT client{};
    GetClientRect(Window(), &client);
    // The x coordinate is read as signed, because during a captured drag the mouse can be left of
    // the window. A client rectangle starts at 0, so its right edge is the width.
    const size_t frame = FrameAtColumn(m_document.Session(), GET_X_LPARAM(lParam), client.right);
    switch (message) {
    case WM_LBUTTONDOWN:
        m_dragging = true;
        m_anchor = frame;
        // Capture keeps the moves and the release coming when the mouse leaves the window during a
        // drag.
        SetCapture(Window());
        m_document.Session().Select({frame, frame});
        break;
    case WM_MOUSEMOVE:
        // The button is checked as well, so a drag whose release never arrived does not go on
        // selecting.
        if (!m_dragging || !(wParam & MK_LBUTTON))
            return;
        // The anchor stays and the ends are sorted: pressed at frame 500, a move to 200 selects
        // 200 to 500, and a move to 800 selects 500 to 800.
        m_document.Session().Select({std::min(m_anchor, frame), std::max(m_anchor, frame)});
        break;
    case WM_LBUTTONUP:
        if (!m_dragging)
            return;
        m_dragging = false;
        ReleaseCapture();
        break;
    default:
        return;
    }
    Invalidate();
}
