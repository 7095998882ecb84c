// The preview's interfaces, forwarded under its lock to a renderer or to the
// current source.
#include "DSLibDVDSimplePreview.h"

// Expands to two statements, a lock and a return, so it has to be the whole body of a method. The
// lock lasts until the renderer's call has returned, and a null target gives E_POINTER without
// evaluating the call's arguments.
#define DSLIB_FORWARD(target, call)                                                                                    \
    CAutoLock lock(m_lock);                                                                                            \
    return target ? target->call : E_POINTER

// Runs the given callable on the current source while holding the lock, so another thread cannot
// close or replace the source in the middle of the call. The callables here capture by reference,
// which works because they are run before this method returns and are not kept.
template <class Call>
HRESULT CDSLibDVDSimplePreview::ForwardToSource(Call call)
{
    CAutoLock lock(m_lock);
    return m_current ? call(m_current) : E_POINTER;
}

// Works like ForwardToSource with m_built as an extra gate. For example, after Open succeeds
// SelectAudioStream(0) reaches the source; after SelectTitle(2) the same call returns
// E_ACCESSDENIED, until Apply succeeds and sets the flag again.
template <class Call>
HRESULT CDSLibDVDSimplePreview::ForwardWhenBuilt(Call call)
{
    CAutoLock lock(m_lock);
    // The missing source is tested first, so with nothing open the answer is E_POINTER and not
    // E_ACCESSDENIED.
    if (!m_current)
        return E_POINTER;
    return m_built ? call(m_current) : E_ACCESSDENIED;
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetRendererClassId(GUID* clsid)
{
    DSLIB_FORWARD(m_video, GetRendererClassId(clsid));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::CreateVideoWindow(HWND owner, LONG style, LONG left, LONG top,
                                                                    LONG width, LONG height)
{
    DSLIB_FORWARD(m_video, CreateVideoWindow(owner, style, left, top, width, height));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SetFullScreen(BOOL on, HWND drain)
{
    DSLIB_FORWARD(m_video, SetFullScreen(on, drain));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetFullScreen(BOOL* on)
{
    DSLIB_FORWARD(m_video, GetFullScreen(on));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetVideoWindow(HWND* window)
{
    DSLIB_FORWARD(m_video, GetVideoWindow(window));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetCurrentImage(LONG* size, LONG* buffer)
{
    DSLIB_FORWARD(m_video, GetCurrentImage(size, buffer));
}

// The sound renderer was given this same lock at construction, so any use it makes of it on this
// thread is a nested entry.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetVolume(LONG* volume)
{
    DSLIB_FORWARD(m_audio, GetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SetVolume(LONG volume)
{
    DSLIB_FORWARD(m_audio, SetVolume(volume));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetBalance(LONG* balance)
{
    DSLIB_FORWARD(m_audio, GetBalance(balance));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SetBalance(LONG balance)
{
    DSLIB_FORWARD(m_audio, SetBalance(balance));
}

// The source's interfaces are reached through its base class, so that the
// overloads of the two stream interfaces stay apart.
#define DSLIB_FORWARD_INFO(call)                                                                                       \
    return ForwardToSource(                                                                                            \
        [&](CDSLibBaseFileSource* source) { return static_cast<IDSLibSourceMediaInfo*>(source)->call; })
// The first argument picks the gate: ForwardToSource for calls allowed at any time,
// ForwardWhenBuilt for those that need an applied navigation. A new stream operation has to choose
// between the two here.
#define DSLIB_FORWARD_SELECTOR(forward, call)                                                                          \
    return forward([&](CDSLibBaseFileSource* source) { return static_cast<ISourceStreamSelector*>(source)->call; })

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetSummary(DSLibMediaSummary* summary)
{
    DSLIB_FORWARD_INFO(GetSummary(summary));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetAudioStreamCount(LONG* count)
{
    DSLIB_FORWARD_INFO(GetAudioStreamCount(count));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetVideoStreamCount(LONG* count)
{
    DSLIB_FORWARD_INFO(GetVideoStreamCount(count));
}

// Differs from the ISourceStreamSelector overload only in its parameters: LONG and int are
// distinct types in C++, so both can live in one class.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetAudioStreamInfo(LONG index, DSLibAudioStreamInfo* info)
{
    DSLIB_FORWARD_INFO(GetAudioStreamInfo(index, info));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetVideoStreamInfo(LONG index, DSLibVideoStreamInfo* info)
{
    DSLIB_FORWARD_INFO(GetVideoStreamInfo(index, info));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetAudioStreamDetails(LONG index, DSLibAudioStreamInfo* info)
{
    DSLIB_FORWARD_INFO(GetAudioStreamDetails(index, info));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetVideoStreamDetails(LONG index, DSLibVideoStreamInfo* info)
{
    DSLIB_FORWARD_INFO(GetVideoStreamDetails(index, info));
}

// Counting needs only a source, so it still answers between a title choice and Apply.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetAudioStreamCount(int* count)
{
    DSLIB_FORWARD_SELECTOR(ForwardToSource, GetAudioStreamCount(count));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetAudioStreamInfo(int index, bool* enabled,
                                                                     DvdSourceAudioStreamInfo* info)
{
    DSLIB_FORWARD_SELECTOR(ForwardToSource, GetAudioStreamInfo(index, enabled, info));
}

// Gated, because a stream may only be changed on outputs that match the chosen title.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectAudioStream(int index)
{
    DSLIB_FORWARD_SELECTOR(ForwardWhenBuilt, SelectAudioStream(index));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectAudioStreamById(int streamId)
{
    DSLIB_FORWARD_SELECTOR(ForwardWhenBuilt, SelectAudioStreamById(streamId));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetSubpictureStreamCount(int* count)
{
    DSLIB_FORWARD_SELECTOR(ForwardToSource, GetSubpictureStreamCount(count));
}

// Unlike the audio description, this one is gated too, so between SelectTitle and Apply a caller
// can read the sub-picture count but not the details.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetSubpictureStreamInfo(int index, bool* enabled,
                                                                          DvdSourceSubpictureInfo* info)
{
    DSLIB_FORWARD_SELECTOR(ForwardWhenBuilt, GetSubpictureStreamInfo(index, enabled, info));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectSubpictureStream(int index)
{
    DSLIB_FORWARD_SELECTOR(ForwardWhenBuilt, SelectSubpictureStream(index));
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectSubpictureStreamById(int streamId)
{
    DSLIB_FORWARD_SELECTOR(ForwardWhenBuilt, SelectSubpictureStreamById(streamId));
}

// Only reads, so it leaves m_built alone and stream choice stays open.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::GetSelectedTitle(LONG* title)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdGetCurrentTitle(title); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectTitle(LONG title)
{
    // Taken here as well as inside ForwardToSource, so that clearing the flag and choosing the
    // title form one step for other threads. The second entry by the same thread does not block.
    CAutoLock lock(m_lock);
    // Cleared before the source is asked, whatever it answers. Even a refused title therefore
    // needs a successful Apply, or a new Open, before streams can be changed again.
    m_built = false;
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdSelectTitle(title); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::SelectChapter(LONG title, LONG chapter)
{
    // Same locking and flag order as in SelectTitle: a chapter choice also blocks stream changes
    // until Apply.
    CAutoLock lock(m_lock);
    m_built = false;
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdSelectChapter(title, chapter); });
}

// From here on, each Reserved method calls the source operation numbered two lower: Reserved6 goes
// to DvdOperation4 and Reserved12 to DvdOperation10. They need only a source and do not clear
// m_built, so they leave the stream gate as it is.
HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved6(LONG a, LONG b, LONG c, LONG d)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation4(a, b, c, d); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved7(LONG a, LONG b)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation5(a, b); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved8()
{
    return ForwardToSource([](CDSLibBaseFileSource* source) { return source->DvdOperation6(); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved9(LONG a, LONG b)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation7(a, b); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved10(LONG a, LONG b)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation8(a, b); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved11(LONG a)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation9(a); });
}

HRESULT STDMETHODCALLTYPE CDSLibDVDSimplePreview::Reserved12(LONG a)
{
    return ForwardToSource([&](CDSLibBaseFileSource* source) { return source->DvdOperation10(a); });
}
