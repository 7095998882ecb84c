/*
 * Decides what the inputs of an AVI, ASF or WMV writer accept and how their data reaches the
 * muxer, from a container and a stream profile that a client sets over COM. The container has to
 * be set before an input is connected, the profile while the filter is stopped. CheckInputType and
 * CreateStream use these settings to choose between passing packets on and encoding, and MuxerName
 * gives FFmpeg's name of the format. Splitting, counting and finishing are left to the base class.
 */
#include "AviWriterMs.h"

#include "FilterModule.h"
#include "OutsideFilterClsids.h"
#include "PcmFormat.h"
#include "WmEncoderStreams.h"

#include <new>

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_PwAviWriterMs, &CreateModuleObject<CAviWriterMs>},
};
// Counts the entries of the table above; the two change together.
const int g_FilterModuleClassCount = 1;

CAviWriterMs::CAviWriterMs(IUnknown* outer)
    : CFfmpegFileMuxer(L"PW AVI WriterMs", outer, CLSID_PwAviWriterMs, {L"Video", L"Audio 1", L"Audio 2", L"Audio 3"})
{
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (ppv && riid == IID_IFileWriterType)
        return GetInterface(static_cast<IFileWriterType*>(this), ppv);
    if (ppv && riid == IID_IFileWriterSplit)
        return GetInterface(static_cast<IFileWriterSplit*>(this), ppv);
    if (ppv && riid == IID_IFileWriterCounters)
        return GetInterface(static_cast<IFileWriterCounters*>(this), ppv);
    if (ppv && riid == IID_IFileWriterSampleCounters)
        return GetInterface(static_cast<IFileWriterSampleCounters*>(this), ppv);
    if (ppv && riid == IID_IWmProfileBuilder)
        return GetInterface(static_cast<IWmProfileBuilder*>(this), ppv);
    if (ppv && riid == IID_IWmWriterAbort)
        return GetInterface(static_cast<IWmWriterAbort*>(this), ppv);
    return CFfmpegFileMuxer::NonDelegatingQueryInterface(riid, ppv);
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetContainer(LONG* container)
{
    if (!container)
        return E_POINTER;
    CAutoLock lock(m_settingsLock);
    *container = m_container;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::SetContainer(LONG container)
{
    if (container != FILE_WRITER_AVI && container != FILE_WRITER_ASF && container != FILE_WRITER_WMV)
        return E_INVALIDARG;
    // The inputs take the types of the container.
    if (AnyInputConnected())
        return VFW_E_ALREADY_CONNECTED;
    CAutoLock lock(m_settingsLock);
    m_container = container;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::SetSplitSize(LONGLONG bytes)
{
    // The qualified name picks the base class's method; the plain name would call this one again
    // without end.
    CFfmpegFileMuxer::SetSplitSize(bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetSplitSize(LONGLONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = SplitSize();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetPartCount(LONG* parts)
{
    if (!parts)
        return E_POINTER;
    *parts = PartCount();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::FinishFile()
{
    return CompleteFile();
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetBytesWritten(LONGLONG* bytes)
{
    if (!bytes)
        return E_POINTER;
    *bytes = BytesWritten();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetSamplesWritten(LONGLONG* samples, LONG pin)
{
    if (!samples)
        return E_POINTER;
    // Pins count from 0, so a number equal to the pin count is already refused.
    if (pin < 0 || pin >= GetPinCount())
        return E_INVALIDARG;
    *samples = CFfmpegFileMuxer::SamplesWritten(pin);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::ClearProfile()
{
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    CAutoLock lock(m_settingsLock);
    m_profile = WmStreamProfile();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::GetStreamCount(LONG* streams)
{
    if (!streams)
        return E_POINTER;
    // The result is 0, 1 or 2, as the profile holds at most one stream of each kind.
    CAutoLock lock(m_settingsLock);
    *streams = (m_profile.video ? 1 : 0) + (m_profile.audio ? 1 : 0);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::AddVideoStream(const BEWmVideoStreamInfo* info)
{
    if (!info)
        return E_POINTER;
    // The negated comparison also refuses NaN, which a test for frameRate < 0 would let through.
    // Zero is accepted for the sizes and the rate.
    if (info->size != sizeof(BEWmVideoStreamInfo) || info->width < 0 || info->height < 0 || !(info->frameRate >= 0))
        return E_INVALIDARG;
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    CAutoLock lock(m_settingsLock);
    // A second call replaces the stream added before.
    m_profile.video = VideoProfileOf(*info);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::AddAudioStream(const BEWmAudioStreamInfo* info)
{
    if (!info)
        return E_POINTER;
    // Built in a local and outside the lock, so that a failure leaves the audio stream set earlier
    // as it was.
    WmAudioProfile audio;
    try {
        const HRESULT hr = AudioProfileOf(*info, audio);
        if (FAILED(hr))
            return hr;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!IsStopped())
        return VFW_E_NOT_STOPPED;
    CAutoLock lock(m_settingsLock);
    m_profile.audio = std::move(audio);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CAviWriterMs::Abort()
{
    CFfmpegFileMuxer::Abort();
    return S_OK;
}

bool CAviWriterMs::IsWindowsMedia()
{
    CAutoLock lock(m_settingsLock);
    return m_container != FILE_WRITER_AVI;
}

HRESULT CAviWriterMs::CheckInputType(int pin, const AM_MEDIA_TYPE& type)
{
    const bool video = type.majortype == MEDIATYPE_Video;
    // Pin 0 takes only video and the other pins refuse it, so video on pin 1 and audio on pin 0
    // both fail here.
    if (video != (pin == 0))
        return VFW_E_TYPE_NOT_ACCEPTED;
    if (MuxCodecOf(type) != AV_CODEC_ID_NONE)
        return S_OK;
    // A picture type without a muxer codec passes only for ASF and WMV, because CreateStream has
    // no encoder for AVI.
    return IsWindowsMedia() && video && IsUncompressedPictureType(type) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAviWriterMs::CreateStream(int, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream)
{
    if (!IsWindowsMedia())
        return MakePassThroughStream(type, true, stream);
    CAutoLock lock(m_settingsLock);
    // CheckInputType does not look at the profile, so a missing video stream shows up only here,
    // after the pin has accepted the type.
    if (type.majortype == MEDIATYPE_Video && IsUncompressedPictureType(type))
        return m_profile.video ? MakeVideoEncoderStream(type, *m_profile.video, stream) : VFW_E_TYPE_NOT_ACCEPTED;
    PcmFormat pcm;
    // PCM is encoded only when the profile's audio stream has a WMA tag; otherwise it is passed
    // through like compressed audio.
    if (type.majortype == MEDIATYPE_Audio && PcmFormatOf(type, pcm) && m_profile.audio &&
        IsWmaTag(m_profile.audio->Wave().wFormatTag))
        return MakeWmaEncoderStream(type, *m_profile.audio, stream);
    return MakePassThroughStream(type, true, stream);
}

const char* CAviWriterMs::MuxerName()
{
    return IsWindowsMedia() ? "asf" : "avi";
}
