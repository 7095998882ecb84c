// "PW AVI WriterMs": AVI files of the compressed video and audio that the
// encoders deliver, and ASF/WMV files whose streams a Windows Media profile
// describes (the filter encodes uncompressed input itself). Pin 0 takes the
// video, pins 1 to 3 audio stream 1 to 3.
#pragma once

#include "FfmpegFileMuxer.h"
#include "IFileWriterControl.h"
#include "IWmProfileBuilder.h"
#include "WmStreamProfile.h"

// The settings interfaces fill m_container and m_profile, and the protected overrides read them to
// answer for inputs, streams and the muxer. NonDelegatingQueryInterface has one branch for each
// interface listed here, so one added to the list needs a branch there as well.
class CAviWriterMs : public CFfmpegFileMuxer,
                     public IFileWriterType,
                     public IFileWriterSplit,
                     public IFileWriterCounters,
                     public IFileWriterSampleCounters,
                     public IWmProfileBuilder,
                     public IWmWriterAbort
{
public:
    explicit CAviWriterMs(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IFileWriterType
    HRESULT STDMETHODCALLTYPE GetContainer(LONG* container) override;
    // Fails with VFW_E_ALREADY_CONNECTED once an input is connected.
    HRESULT STDMETHODCALLTYPE SetContainer(LONG container) override;

    // IFileWriterSplit
    HRESULT STDMETHODCALLTYPE SetSplitSize(LONGLONG bytes) override;
    HRESULT STDMETHODCALLTYPE GetSplitSize(LONGLONG* bytes) override;
    HRESULT STDMETHODCALLTYPE GetPartCount(LONG* parts) override;
    // Reserved6 to Reserved17 change nothing and answer E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved15() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved16() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved17() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FinishFile() override;

    // IFileWriterCounters
    HRESULT STDMETHODCALLTYPE GetBytesWritten(LONGLONG* bytes) override;
    // IFileWriterSampleCounters
    HRESULT STDMETHODCALLTYPE GetSamplesWritten(LONGLONG* samples, LONG pin) override;

    // IWmProfileBuilder
    HRESULT STDMETHODCALLTYPE ClearProfile() override;
    // Counts the streams described in the profile, not the connected pins.
    HRESULT STDMETHODCALLTYPE GetStreamCount(LONG* streams) override;
    // Needs a stopped filter, else VFW_E_NOT_STOPPED.
    HRESULT STDMETHODCALLTYPE AddVideoStream(const BEWmVideoStreamInfo* info) override;
    // Needs a stopped filter too, but the description is checked first, so a bad one is reported
    // even while the filter runs.
    HRESULT STDMETHODCALLTYPE AddAudioStream(const BEWmAudioStreamInfo* info) override;

    // IWmWriterAbort
    HRESULT STDMETHODCALLTYPE Abort() override;

protected:
    HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) override;
    // Gives an encoder stream for raw video and for PCM that the profile wants as WMA, both only
    // in ASF and WMV, and a pass-through stream otherwise.
    HRESULT CreateStream(int pin, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream) override;
    // ASF and WMV share one FFmpeg muxer, so the two differ in the setting but not in this name.
    const char* MuxerName() override;

private:
    // Takes m_settingsLock for the read; true for ASF and WMV.
    bool IsWindowsMedia();

    // Guards the container and the profile, which the filter's threads read.
    CCritSec m_settingsLock;
    LONG m_container = FILE_WRITER_AVI;
    // Read for ASF and WMV only; with AVI it is kept but has no effect on the streams.
    WmStreamProfile m_profile;
};
