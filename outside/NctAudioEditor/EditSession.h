// The editor's document: its sound, the selection, the visible span, the
// clipboard, and undo and redo of every change. Effects and the clipboard
// work on the selection; an effect with nothing selected works on the whole.
#pragma once

#include "PcmClip.h"

#include <functional>
#include <vector>

class CEditSession
{
public:
    using Effect = std::function<void(int16_t* samples, size_t frames, unsigned channels)>;

    // An empty document of the format; undo, selection and modified cleared.
    void New(DWORD sampleRate, WORD channels);
    // A loaded file's sound as a document that is not modified.
    void Load(PcmClip clip);

    const PcmClip& Clip() const { return m_clip; }
    size_t Frames() const { return m_clip.Frames(); }

    FrameRange Selection() const { return m_selection; }
    // Held within the sound; an end before its begin selects nothing at begin.
    void Select(FrameRange range);
    // The sound of the selection (the whole sound when nothing is selected).
    PcmClip SelectedClip() const;

    // The selection to the clipboard; false when nothing is selected.
    bool Copy();
    // Copy, then the selection removed.
    bool Cut();
    // The selection removed without the clipboard.
    bool Delete();
    // The clipboard (converted to the document's format) in place of the
    // selection, and selected; false when the clipboard is empty or cannot be
    // converted.
    bool Paste();
    // The effect on the selection, else on the whole; false on an empty document.
    bool Apply(const Effect& effect);
    // Sound mixed into the document from a frame on, lengthening it where it
    // runs past the end; the mixed span is selected.
    bool MixIn(size_t at, const std::vector<int16_t>& samples);

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    bool Undo();
    bool Redo();

    // Set by every change, undo and redo; cleared by New, Load and MarkSaved.
    bool Modified() const { return m_modified; }
    void MarkSaved() { m_modified = false; }

    // The span that the view shows; empty means the whole sound.
    FrameRange View() const;
    // To the selection, or to half the span around its middle.
    void ZoomIn();
    // Twice the span around its middle, shifted to stay within the sound.
    void ZoomOut();
    void ZoomFull() { m_view = {}; }

private:
    struct Change
    {
        size_t at = 0;
        std::vector<int16_t> removed;  // what was there before
        size_t insertedFrames = 0;     // how long the new part is
        FrameRange selectionBefore;
    };

    // Puts samples in place of the range, keeps the change for undo, selects
    // newSelection.
    void Replace(FrameRange range, std::vector<int16_t> samples, FrameRange newSelection);
    // Carries out a kept change and gives back its inverse.
    Change Revert(Change change);
    std::vector<int16_t> SamplesOf(FrameRange range) const;
    FrameRange Clamped(FrameRange range) const;

    PcmClip m_clip;
    FrameRange m_selection;
    FrameRange m_view;
    PcmClip m_clipboard;
    std::vector<Change> m_undo;
    std::vector<Change> m_redo;
    bool m_modified = false;
};
