/*
 * Stands in for the player's engines, so that its logic can be tested without media, devices or
 * windows. The fakes write down the calls they get and answer from plain fields that a test sets
 * beforehand. FakeFileEngine puts its audio and video renderers beside a FakeTimeline, which works
 * out positions and durations from its list of segments. FakeDiscEngine keeps its own position and
 * offers its renderers only after ConnectRenderers. Calls are often logged before they are
 * checked, so a refused call can appear in the log as well.
 */
#include "FakePlayerEngines.h"

#include <cstring>

DSLibVideoStreamInfo FakeVideoInfo(LONG width, LONG height, double frameRate, DWORD aspectX, DWORD aspectY)
{
    DSLibVideoStreamInfo info = DSLibEmptyVideoStreamInfo();
    info.width = width;
    info.height = height;
    info.frameRate = frameRate;
    info.aspectX = aspectX;
    info.aspectY = aspectY;
    return info;
}

// Builds a bitmap in one block, the header followed directly by the rows. The rows get brighter
// from the first to the last: with a height of 4 they are filled with 40, 85, 130 and 175. A
// positive biHeight means that the first row in memory is the bottom one, so the picture is
// brightest at the top.
std::vector<BYTE> FakeImage(LONG width, LONG height, WORD bitCount)
{
    // Rows are padded to whole 4-byte units: 10 pixels of 24 bits are 240 bits, which become 8
    // units or 32 bytes.
    const LONG stride = (width * bitCount + 31) / 32 * 4;
    std::vector<BYTE> image(sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride * height));
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(image.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = 1;
    header->biBitCount = bitCount;
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride * height);
    BYTE* rows = image.data() + sizeof(BITMAPINFOHEADER);
    for (LONG y = 0; y < height; ++y)
        memset(rows + y * stride, static_cast<int>(40 + 180 * y / height), static_cast<size_t>(stride));
    return image;
}

// Builds a YUV picture with a grey ramp that is brightest at the top, like FakeImage, but here the
// first row in memory is the top one. YV12 and I420 are laid out as planes; any other code is
// treated as packed, with 2 bytes per pixel. The code must have at least four characters.
std::vector<BYTE> FakeYuvImage(LONG width, LONG height, const char* fourcc)
{
    const bool planar = std::string(fourcc) == "YV12" || std::string(fourcc) == "I420";
    const size_t pixels = static_cast<size_t>(width * height);
    // The fill value 128 is neutral chroma, so writing only the luma gives a grey picture. A 4 by
    // 2 image takes 12 bytes of data when planar and 16 when packed.
    std::vector<BYTE> image(sizeof(BITMAPINFOHEADER) + (planar ? pixels * 3 / 2 : pixels * 2), 128);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(image.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = width;
    header->biHeight = height;
    header->biPlanes = planar ? 3 : 1;
    header->biBitCount = planar ? 12 : 16;
    header->biCompression = MAKEFOURCC(fourcc[0], fourcc[1], fourcc[2], fourcc[3]);
    BYTE* data = image.data() + sizeof(BITMAPINFOHEADER);
    for (LONG y = 0; y < height; ++y) {
        // With a height of 4 the rows get 220, 175, 130 and 85.
        const BYTE luma = static_cast<BYTE>(220 - 180 * y / height);
        for (LONG x = 0; x < width; ++x) {
            if (planar)
                data[y * width + x] = luma;
            else
                data[(y * width + x) * 2 + (fourcc[0] == 'U' ? 1 : 0)] = luma;
        }
    }
    return image;
}

HRESULT STDMETHODCALLTYPE FakeAudioRenderer::GetVolume(LONG* value)
{
    // A failure set by the test leaves the caller's value untouched.
    if (FAILED(getResult))
        return getResult;
    *value = volume;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeAudioRenderer::SetVolume(LONG value)
{
    volumesSet.push_back(value);
    // The journal belongs to the test and is optional; it gets the same values as volumesSet.
    if (journal != nullptr)
        journal->push_back(value);
    volume = value;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeVideoRenderer::CreateVideoWindow(HWND owner, LONG, LONG left, LONG top, LONG width,
                                                               LONG height)
{
    windows.push_back({owner, left, top, width, height});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeVideoRenderer::SetFullScreen(BOOL on, HWND drainWindow)
{
    fullScreenCalls.push_back(on);
    fullScreen = on;
    drain = drainWindow;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeVideoRenderer::GetFullScreen(BOOL* on)
{
    *on = fullScreen;
    return S_OK;
}

// Follows the two-step protocol: a call without a buffer asks for the size, and a second one
// fetches the image. Both steps raise imageCalls, even when they fail. With tellsNoSize only the
// size query fails, so a caller that brings a buffer still gets the picture.
HRESULT STDMETHODCALLTYPE FakeVideoRenderer::GetCurrentImage(LONG* size, LONG* buffer)
{
    ++imageCalls;
    if (image.empty())
        return E_FAIL;
    if (buffer == nullptr && tellsNoSize)
        return E_POINTER;
    if (buffer == nullptr) {
        *size = static_cast<LONG>(image.size());
        return S_OK;
    }
    // The caller's size limits the copy: a buffer of 100 bytes gets the first 100 bytes of a
    // larger image and still S_OK.
    memcpy(buffer, image.data(), std::min(image.size(), static_cast<size_t>(*size)));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::Run()
{
    calls.push_back("Run");
    // Like the batch player: an empty timeline has no place to play from.
    if (segments.empty())
        return E_INVALIDARG;
    // The states use the DirectShow numbers: 0 stopped, 1 paused, 2 running. A refused Run leaves
    // the old state.
    state = 2;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::Stop()
{
    calls.push_back("Stop");
    // The position stays where it was; only SetPosition and Clear change it.
    state = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::Pause()
{
    calls.push_back("Pause");
    state = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetState(OAFilterState* value)
{
    *value = state;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetCurrentPosition(LONGLONG* value)
{
    *value = position;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::SetPosition(LONGLONG value)
{
    // Positions are in units of 100 ns and logged in milliseconds, so 25000000 appears as 2500ms.
    // The entry is made even if the position is then refused.
    calls.push_back("SetPosition " + std::to_string(value / 10000) + "ms");
    LONGLONG total = 0;
    GetTotalDuration(&total);
    // Like the batch player: a position outside the timeline does not map to a segment.
    if (segments.empty() || value < 0 || value > total)
        return E_INVALIDARG;
    position = value;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetDuration(LONGLONG* value)
{
    return GetTotalDuration(value);
}

// Adds a segment without opening the file. A missing begin means 0 and a missing end means the
// file's length, taken from fileDurations or else 10 seconds. A begin of 2 seconds without an end
// in an unlisted file thus gives a segment of 8 seconds.
HRESULT STDMETHODCALLTYPE FakeTimeline::AddSegment(const LONGLONG* begin, const LONGLONG* end, LPCWSTR file,
                                                   const LONGLONG*)
{
    if (file == nullptr || unreadable == file)
        return E_FAIL;
    const auto known = fileDurations.find(file);
    const LONGLONG length = known != fileDurations.end() ? known->second : 10 * SECOND;
    segments.push_back({file, begin != nullptr ? *begin : 0, end != nullptr ? *end : length});
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::Clear()
{
    calls.push_back("Clear");
    segments.clear();
    position = 0;
    return S_OK;
}

// An empty timeline reports failure, but the count is still set to 0.
HRESULT STDMETHODCALLTYPE FakeTimeline::GetCount(int* count)
{
    *count = static_cast<int>(segments.size());
    return segments.empty() ? E_FAIL : S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetSegment(int index, LONGLONG* begin, LONGLONG* end, LPWSTR* file)
{
    if (index < 0 || static_cast<size_t>(index) >= segments.size())
        return E_INVALIDARG;
    *begin = segments[static_cast<size_t>(index)].begin;
    *end = segments[static_cast<size_t>(index)].end;
    // The file name is not handed out: a caller that asks for it gets null together with S_OK.
    if (file != nullptr)
        *file = nullptr;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetSegmentMediaInfo(int index, DSLibVideoStreamInfo* video,
                                                            DSLibAudioStreamInfo* audio)
{
    if (index < 0 || static_cast<size_t>(index) >= segments.size() || (video == nullptr && audio == nullptr))
        return E_INVALIDARG;
    if (video != nullptr) {
        // A file without an entry in fileVideo counts as 320 by 240 at 25 frames per second.
        const auto known = fileVideo.find(segments[static_cast<size_t>(index)].file);
        *video = known != fileVideo.end() ? known->second : FakeVideoInfo(320, 240, 25.0);
    }
    if (audio != nullptr)
        *audio = DSLibEmptyAudioStreamInfo();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetTotalDuration(LONGLONG* value)
{
    *value = 0;
    // Only the used part of a file counts: a segment from 2 to 6 seconds adds 4.
    for (const Segment& segment : segments)
        *value += segment.end - segment.begin;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeTimeline::GetCurrentSegment(int* segment)
{
    LONGLONG inFile, inSegment;
    return GetCurrentPosition(segment, &inFile, &inSegment);
}

// Finds the segment under the position by adding up the lengths before it. With segments cut from
// 2 to 6 and from 3 to 8 seconds, position 5 s lies past the first 4 seconds, so the result is
// segment 1, 1 second into the segment and 4 seconds into the file. An empty timeline gives zeros.
HRESULT STDMETHODCALLTYPE FakeTimeline::GetCurrentPosition(int* segment, LONGLONG* inFile, LONGLONG* inSegment)
{
    *segment = 0;
    *inFile = *inSegment = 0;
    LONGLONG start = 0;
    for (size_t i = 0; i < segments.size(); ++i) {
        const LONGLONG length = segments[i].end - segments[i].begin;
        // A position on a boundary belongs to the next segment. The last segment also takes the
        // very end of the timeline, which SetPosition accepts.
        if (position < start + length || i + 1 == segments.size()) {
            *segment = static_cast<int>(i);
            *inSegment = position - start;
            *inFile = segments[i].begin + *inSegment;
            break;
        }
        start += length;
    }
    return S_OK;
}

FakeFileEngine::FakeFileEngine(HWND videoWindow, const Gdiplus::Rect& picture, bool* deleted)
    : createdWith(videoWindow), createdPicture(picture), m_deleted(deleted)
{
}

FakeFileEngine::~FakeFileEngine()
{
    // The flag lies outside the engine, so a test can see the deletion after the object is gone;
    // it must outlive the engine.
    if (m_deleted != nullptr)
        *m_deleted = true;
}

IDSLibBaseAudioRenderer* FakeFileEngine::AudioRenderer() const
{
    // The renderer is a member, so the pointer is valid only while the engine lives. The cast is
    // needed because the getter is const but the interface is not.
    return hasAudio ? const_cast<FakeAudioRenderer*>(&audio) : nullptr;
}

IDSLibBaseVideoRenderer* FakeFileEngine::VideoRenderer() const
{
    return hasVideo ? const_cast<FakeVideoRenderer*>(&video) : nullptr;
}

// Notes the index before it is checked. If the timeline refuses it, info keeps the record of the
// segment loaded before.
HRESULT FakeFileEngine::LoadSegmentInfo(int index)
{
    loadedSegments.push_back(index);
    return timeline.GetSegmentMediaInfo(index, &info, nullptr);
}

HRESULT STDMETHODCALLTYPE FakeNavigation::SelectTitle(LONG title)
{
    calls.push_back("SelectTitle " + std::to_string(title));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeNavigation::SelectChapter(LONG title, LONG chapter)
{
    calls.push_back("SelectChapter " + std::to_string(title) + " " + std::to_string(chapter));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeNavigation::Apply()
{
    calls.push_back("Apply");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeStreamSelector::GetAudioStreamCount(int* count)
{
    *count = static_cast<int>(audioIds.size());
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeStreamSelector::GetAudioStreamInfo(int index, bool* enabled,
                                                                 DvdSourceAudioStreamInfo* info)
{
    if (index < 0 || static_cast<size_t>(index) >= audioIds.size())
        return E_INVALIDARG;
    *enabled = false;
    // Only the id is filled in; the other fields of the record stay as the caller left them.
    info->streamId = audioIds[static_cast<size_t>(index)];
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeStreamSelector::SelectAudioStream(int index)
{
    // The index is noted without a range check, and the answer is whatever the test put in
    // selectResult.
    audioSelected.push_back(index);
    return selectResult;
}

HRESULT STDMETHODCALLTYPE FakeStreamSelector::SelectSubpictureStreamById(int streamId)
{
    subpicturesSelected.push_back(streamId);
    return selectResult;
}

FakeDiscEngine::FakeDiscEngine(bool* deleted) : m_deleted(deleted)
{
    disc = FakeVideoInfo(720, 576, 25.0, 16, 9);
}

FakeDiscEngine::~FakeDiscEngine()
{
    if (m_deleted != nullptr)
        *m_deleted = true;
}

// A null path means close and succeeds whatever openResult says. Closing does not reset connected,
// so the renderers stay available.
HRESULT FakeDiscEngine::Open(LPCWSTR path)
{
    calls.push_back(path != nullptr ? "Open" : "Close");
    return path != nullptr ? openResult : S_OK;
}

HRESULT FakeDiscEngine::ConnectRenderers(HWND videoWindow, POINT origin, SIZE size)
{
    connected = true;
    // Written straight into the video fake's list, in the same form as a call to CreateVideoWindow
    // would leave there.
    video.windows.push_back({videoWindow, origin.x, origin.y, size.cx, size.cy});
    return S_OK;
}

HRESULT FakeDiscEngine::LoadVideoInfo()
{
    // A size of 0 marks a disc without video information; info then keeps its former content.
    if (disc.size == 0)
        return E_INVALIDARG;
    info = disc;
    return S_OK;
}

HRESULT FakeDiscEngine::Play()
{
    calls.push_back("Play");
    return S_OK;
}

HRESULT FakeDiscEngine::Pause()
{
    calls.push_back("Pause");
    return S_OK;
}

HRESULT FakeDiscEngine::Stop()
{
    calls.push_back("Stop");
    return S_OK;
}

HRESULT FakeDiscEngine::SetPosition(LONGLONG value)
{
    calls.push_back("SetPosition " + std::to_string(value / 10000) + "ms");
    // A failed seek leaves the position alone. There is no range check here, unlike in
    // FakeTimeline.
    if (SUCCEEDED(seekResult))
        position = value;
    return seekResult;
}

HRESULT FakeDiscEngine::GetPosition(LONGLONG* current, LONGLONG* duration)
{
    // Either pointer may be null when the caller wants only one of the values.
    if (current != nullptr)
        *current = position;
    if (duration != nullptr)
        *duration = length;
    return S_OK;
}

IDSLibBaseAudioRenderer* FakeDiscEngine::AudioRenderer() const
{
    // Null until ConnectRenderers has been called, so a player that asks too early finds no
    // renderer.
    return connected ? const_cast<FakeAudioRenderer*>(&audio) : nullptr;
}

IDSLibBaseVideoRenderer* FakeDiscEngine::VideoRenderer() const
{
    return connected ? const_cast<FakeVideoRenderer*>(&video) : nullptr;
}
