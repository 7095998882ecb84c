// AudioEditor2: the editor control. It shows the document's waveform, lets
// the mouse select, edits, plays and records through its document, and tells
// its sinks the progress of opening and saving (BlockOperation) and the end
// of each save (EndOperation).
#pragma once

#include "DispatchTable.h"
#include "EditorDocument.h"
#include "EventSource.h"
#include "NctAudio.h"
#include "OleControl.h"
#include "WavePlayer.h"
#include "WaveRecorder.h"
#include "WaveformView.h"

class AudioEditorControl : public OleControl, public DispatchImpl<IAudioEditor2>, public EventSource
{
public:
    explicit AudioEditorControl(IUnknown* outer);
    ~AudioEditorControl() override;

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    HRESULT STDMETHODCALLTYPE New(LONG frequency, LONG channels) override;
    HRESULT STDMETHODCALLTYPE Open(BSTR fileName, FormatTypeConstants fileType) override;
    HRESULT STDMETHODCALLTYPE Save(BSTR fileName, VARIANT_BOOL selectedOnly, FormatTypeConstants fileType) override;
    HRESULT STDMETHODCALLTYPE Play(PlayTypeConstants type) override;
    HRESULT STDMETHODCALLTYPE Record(RecordTypeConstants type) override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Continue() override;
    HRESULT STDMETHODCALLTYPE ZoomIn() override;
    HRESULT STDMETHODCALLTYPE ZoomOut() override;
    HRESULT STDMETHODCALLTYPE ZoomFull() override;
    HRESULT STDMETHODCALLTYPE Undo() override;
    HRESULT STDMETHODCALLTYPE Redo() override;
    HRESULT STDMETHODCALLTYPE Copy() override;
    HRESULT STDMETHODCALLTYPE Cut() override;
    HRESULT STDMETHODCALLTYPE Paste() override;
    HRESULT STDMETHODCALLTYPE put_TypeBorder(LONG type) override;
    HRESULT STDMETHODCALLTYPE get_LastErrorNum(LONG* error) override;
    HRESULT STDMETHODCALLTYPE get_Colors(IAudioEditor2Colors** colors) override;
    HRESULT STDMETHODCALLTYPE get_ScaleX(IAudioEditor2ScaleX** scale) override;
    HRESULT STDMETHODCALLTYPE get_FileInfo(IAudioEditor2FileInfo** info) override;
    HRESULT STDMETHODCALLTYPE get_FileFormat(IAudioEditor2FileFormat** format) override;
    HRESULT STDMETHODCALLTYPE get_Position(IAudioEditor2Position** position) override;
    HRESULT STDMETHODCALLTYPE get_Transform(IAudioEditor2Transform** transform) override;
    HRESULT STDMETHODCALLTYPE get_DeviceOutput(IAudioEditor2Device** device) override;
    HRESULT STDMETHODCALLTYPE get_DeviceInput(IAudioEditor2Device** device) override;

    // What the sub-objects reach.
    CEditorDocument& Document() { return m_document; }
    WaveformColors& Colors() { return m_colors; }
    void SetScaleType(LONG type) { m_scaleType = type; }
    HRESULT SelectOutput(LONG device);
    HRESULT SelectInput(LONG device);
    // Applies an effect to the selection (or the whole) and repaints.
    HRESULT ApplyEffect(const CEditSession::Effect& effect);
    // Repaints after a change that the sub-objects made.
    void Changed() { Invalidate(); }

protected:
    void Paint(HDC dc, const RECT& area) override;
    void OnMouseMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // S_OK when the edit did something, S_FALSE when there was nothing to do.
    HRESULT Edited(bool done);
    // Ends playing and recording; a recording is mixed into the document.
    void EndTransport();

    CEditorDocument m_document;
    WaveformColors m_colors;
    LONG m_border = 0;
    LONG m_scaleType = 0;
    CWavePlayer m_player;
    CWaveRecorder m_recorder;
    UINT m_output = 0;
    UINT m_input = 0;
    size_t m_recordAt = 0;
    bool m_dragging = false;
    size_t m_anchor = 0;
};
