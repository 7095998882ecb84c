/*
 * Holds interleaved samples but counts positions in frames, so an index into the samples is a
 * frame times the channel count. Edits go through Replace, which keeps what it took out on the
 * undo stack. Undo and Redo both run Revert, which carries out a change and returns its inverse
 * for the other stack. Selection and view are clamped after each of these, since the sound may
 * have become shorter.
 */
#include "EditSession.h"

#include "PcmConversion.h"

#include <algorithm>

void CEditSession::New(DWORD sampleRate, WORD channels)
{
    PcmClip clip;
    clip.sampleRate = sampleRate;
    clip.channels = channels;
    Load(std::move(clip));
}

// The clipboard is not cleared, so sound copied from one document can be pasted into the next.
void CEditSession::Load(PcmClip clip)
{
    m_clip = std::move(clip);
    m_selection = {};
    m_view = {};
    m_undo.clear();
    m_redo.clear();
    m_modified = false;
}

FrameRange CEditSession::Clamped(FrameRange range) const
{
    const size_t frames = Frames();
    // The begin is limited first, because the clamp of the end needs a lower bound that is not
    // above frames. With 100 frames, {120, 150} becomes {100, 100} and {50, 20} becomes {50, 50}.
    range.begin = std::min(range.begin, frames);
    range.end = std::clamp(range.end, range.begin, frames);
    return range;
}

void CEditSession::Select(FrameRange range)
{
    m_selection = Clamped(range);
}

std::vector<int16_t> CEditSession::SamplesOf(FrameRange range) const
{
    // The range must already lie within the sound; nothing is checked here.
    const auto first = m_clip.samples.begin() + static_cast<ptrdiff_t>(range.begin * m_clip.channels);
    return {first, first + static_cast<ptrdiff_t>(range.Length() * m_clip.channels)};
}

PcmClip CEditSession::SelectedClip() const
{
    PcmClip clip;
    clip.sampleRate = m_clip.sampleRate;
    clip.channels = m_clip.channels;
    clip.samples = m_selection.Empty() ? m_clip.samples : SamplesOf(m_selection);
    return clip;
}

bool CEditSession::Copy()
{
    if (m_selection.Empty())
        return false;
    m_clipboard = SelectedClip();
    return true;
}

bool CEditSession::Cut()
{
    return Copy() && Delete();
}

bool CEditSession::Delete()
{
    if (m_selection.Empty())
        return false;
    Replace(m_selection, {}, {m_selection.begin, m_selection.begin});
    return true;
}

bool CEditSession::Paste()
{
    if (m_clipboard.samples.empty())
        return false;
    PcmClip pasted;
    // Converted into a separate clip, so the clipboard keeps its own format for later pastes.
    if (FAILED(ConvertClip(m_clipboard, m_clip.sampleRate, m_clip.channels, pasted)))
        return false;
    const size_t at = m_selection.begin;
    const size_t frames = pasted.Frames();
    Replace(m_selection, std::move(pasted.samples), {at, at + frames});
    return true;
}

bool CEditSession::Apply(const Effect& effect)
{
    const FrameRange range = m_selection.Empty() ? FrameRange{0, Frames()} : m_selection;
    if (range.Empty())
        return false;
    // The effect runs on a copy, because Replace still has to save the old samples from the clip.
    std::vector<int16_t> samples = SamplesOf(range);
    effect(samples.data(), range.Length(), m_clip.channels);
    Replace(range, std::move(samples), m_selection);
    return true;
}

bool CEditSession::MixIn(size_t at, const std::vector<int16_t>& samples)
{
    const size_t frames = samples.size() / m_clip.channels;
    if (!frames)
        return false;
    at = std::min(at, Frames());
    const FrameRange range{at, std::min(at + frames, Frames())};
    std::vector<int16_t> mixed = SamplesOf(range);
    // Frames past the end are mixed with silence. Mixing 30 frames in at 90 of 100 replaces the
    // last 10 with 30, and the sound grows to 120.
    mixed.resize(frames * m_clip.channels, 0);
    // The sum is an int and is limited before it is narrowed: 30000 + 10000 gives 32767 instead of
    // wrapping to a negative sample.
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = static_cast<int16_t>(std::clamp(mixed[i] + samples[i], -32768, 32767));
    Replace(range, std::move(mixed), {at, at + frames});
    return true;
}

void CEditSession::Replace(FrameRange range, std::vector<int16_t> samples, FrameRange newSelection)
{
    Change change;
    change.at = range.begin;
    // Must be copied before the erase below.
    change.removed = SamplesOf(range);
    change.insertedFrames = samples.size() / m_clip.channels;
    change.selectionBefore = m_selection;
    auto& data = m_clip.samples;
    const auto first = data.begin() + static_cast<ptrdiff_t>(range.begin * m_clip.channels);
    data.erase(first, first + static_cast<ptrdiff_t>(range.Length() * m_clip.channels));
    // The position is worked out again because the erase made the earlier iterator invalid.
    data.insert(data.begin() + static_cast<ptrdiff_t>(range.begin * m_clip.channels), samples.begin(), samples.end());
    m_undo.push_back(std::move(change));
    // Undone changes hold positions in the sound as it was before this edit, so they can no longer
    // be applied.
    m_redo.clear();
    m_selection = Clamped(newSelection);
    m_view = Clamped(m_view);
    m_modified = true;
}

// Pasting 30 frames over 10 is kept as 10 frames removed and 30 inserted. Reverting it takes out
// the 30, puts back the 10, and returns a change with 30 removed and 10 inserted. A change fits
// only the state it was made from, so the stacks must be worked from the back.
CEditSession::Change CEditSession::Revert(Change change)
{
    const FrameRange inserted{change.at, change.at + change.insertedFrames};
    Change inverse;
    inverse.at = change.at;
    inverse.removed = SamplesOf(inserted);
    inverse.insertedFrames = change.removed.size() / m_clip.channels;
    inverse.selectionBefore = m_selection;
    auto& data = m_clip.samples;
    const auto first = data.begin() + static_cast<ptrdiff_t>(inserted.begin * m_clip.channels);
    data.erase(first, first + static_cast<ptrdiff_t>(inserted.Length() * m_clip.channels));
    data.insert(data.begin() + static_cast<ptrdiff_t>(change.at * m_clip.channels), change.removed.begin(),
                change.removed.end());
    m_selection = Clamped(change.selectionBefore);
    m_view = Clamped(m_view);
    m_modified = true;
    return inverse;
}

bool CEditSession::Undo()
{
    if (m_undo.empty())
        return false;
    Change change = std::move(m_undo.back());
    m_undo.pop_back();
    m_redo.push_back(Revert(std::move(change)));
    return true;
}

bool CEditSession::Redo()
{
    if (m_redo.empty())
        return false;
    Change change = std::move(m_redo.back());
    m_redo.pop_back();
    m_undo.push_back(Revert(std::move(change)));
    return true;
}

FrameRange CEditSession::View() const
{
    return m_view.Empty() ? FrameRange{0, Frames()} : m_view;
}

void CEditSession::ZoomIn()
{
    if (!m_selection.Empty()) {
        m_view = m_selection;
        return;
    }
    const FrameRange view = View();
    const size_t quarter = view.Length() / 4;
    // 0 to 100 becomes 25 to 75. Below four frames the quarter is 0 and the view stays.
    if (quarter)
        m_view = {view.begin + quarter, view.end - quarter};
}

void CEditSession::ZoomOut()
{
    const FrameRange view = View();
    const size_t length = std::min(view.Length() * 2, Frames());
    const size_t middle = view.begin + view.Length() / 2;
    // Limited at both ends: in 100 frames, 80 to 100 doubles to 40 frames around 90, which would
    // start at 70 and is moved back to 60.
    const size_t begin = std::min(middle > length / 2 ? middle - length / 2 : 0, Frames() - length);
    m_view = {begin, begin + length};
    // Kept as empty, so that the full view follows later changes in length.
    if (length == Frames())
        m_view = {};
}
