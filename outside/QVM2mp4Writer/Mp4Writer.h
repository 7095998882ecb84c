// "PW Mp4 Writer": H.264, MPEG-4 part 2 or H.263 video and AAC or AMR-NB
// audio into an MP4, PSP, 3GPP or 3GPP2 file, with chapters (in the file's
// first part) and artist, title and comment tags. Pin 0 takes the video,
// pins 1 and 2 audio; an audio-only output may use pin 0 as well.
#pragma once

#include "FfmpegFileMuxer.h"
#include "IMp4WriterConfig.h"

#include <set>
#include <string>

class CMp4Writer : public CFfmpegFileMuxer, public IMp4WriterConfig, public IMp4WriterMetadata
{
public:
    explicit CMp4Writer(IUnknown* outer);

    DSHOW_FORWARD_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // IMp4WriterConfig
    HRESULT STDMETHODCALLTYPE GetFileType(LONG* type) override;
    HRESULT STDMETHODCALLTYPE SetFileType(LONG type) override;
    HRESULT STDMETHODCALLTYPE GetSplitSize(LONGLONG* bytes) override;
    HRESULT STDMETHODCALLTYPE SetSplitSize(LONGLONG bytes) override;
    HRESULT STDMETHODCALLTYPE GetHintTracks(BOOL* on) override;
    HRESULT STDMETHODCALLTYPE SetHintTracks(BOOL on) override;
    HRESULT STDMETHODCALLTYPE AddChapter(LONGLONG time) override;

    // IMp4WriterMetadata
    HRESULT STDMETHODCALLTYPE ClearMetadata() override;
    HRESULT STDMETHODCALLTYPE Reserved4() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved5() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved6() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved7() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved8() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved9() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved10() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved11() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved12() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetArtist(LPCSTR text) override;
    HRESULT STDMETHODCALLTYPE SetTitle(LPCSTR text) override;
    HRESULT STDMETHODCALLTYPE SetComment(LPCSTR text) override;

protected:
    HRESULT CheckInputType(int pin, const AM_MEDIA_TYPE& type) override;
    HRESULT CreateStream(int pin, const AM_MEDIA_TYPE& type, std::unique_ptr<CMuxInputStream>& stream) override;
    const char* MuxerName() override;
    HRESULT PrepareFile(AVFormatContext& format, AVDictionary** options) override;
    void FinishPart(AVFormatContext& format, REFERENCE_TIME duration) override;

private:
    HRESULT SetText(std::string& field, LPCSTR text);

    // Guards the settings, which the filter's threads read.
    CCritSec m_settingsLock;
    LONG m_fileType = MP4_FILE_MP4;
    BOOL m_hintTracks = FALSE;
    std::set<LONGLONG> m_chapters;
    std::string m_artist, m_title, m_comment;  // UTF-8
};
