/*
 * Builds the part of the graph that writes a job to a WMV or ASF file. SetFormatSettings comes
 * first: it adds the writer filter, chooses the container and file extension and publishes the
 * filter for Abort. BuildPass then prepares the video chain, describes the streams to the filter
 * as a profile and only after that connects video and audio to it. An analysis pass with video
 * ends after the video chain. Setting up and building hold the writer's lock, while Abort uses a
 * lock of its own.
 */
#include "BEWmfWriter.h"

#include "BEBaseAudioStream.h"
#include "BEBaseVideoStream.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BEWmStreamRecords.h"
#include "DSLibFiltersManager.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"
#include "DShowMediaType.h"
#include "IAdpcmCodecControl.h"
#include "IFileWriterControl.h"
#include "OutsideFilterClsids.h"

namespace {

// The chosen codec settings of a stream when they are of the class.
template <class Settings, class List>
Settings* ChosenAs(List& settings, const char* className)
{
    // The cast is unchecked, so className has to name exactly the class given as Settings. Callers
    // treat null as a codec that the container does not take.
    CPSDOM* item = BEChosenEncoder(settings);
    return BEIsClass(item, className) ? static_cast<Settings*>(item) : nullptr;
}

}  // namespace

CDSLibBEWmfWriter::CDSLibBEWmfWriter(CDSLibGraph* graph) : CDSLibBEBaseWriter(graph, CLSID_PwAviWriterMs)
{
}

HRESULT CDSLibBEWmfWriter::SetFormatSettings(CPSDOM* settings)
{
    CAutoLock lock(m_lock);
    HRESULT hr = SetSettingsAndAddWriter(settings, L"ASF/WMF Writer");
    if (FAILED(hr))
        return hr;
    ComPtr<IFileWriterType> type;
    ComPtr<IFileWriterSplit> split;
    // AVI is only a starting value; this writer does not handle it, so it would end in the default
    // branch below.
    BEContainerFormat container = eCONTAINERFORMAT_AVI;
    hr = m_writerFilter.As(IID_IFileWriterType, type);
    if (SUCCEEDED(hr) && !SelectedContainer(&container))
        hr = E_INVALIDARG;
    if (SUCCEEDED(hr)) {
        switch (container) {
        case eCONTAINERFORMAT_WMV:
            m_fileExtension = ".wmv";
            hr = type->SetContainer(FILE_WRITER_WMV);
            break;
        case eCONTAINERFORMAT_ASF:
        // The Nintendo container is an ordinary ASF file to the filter; its differences are in the
        // streams that AddAsfStreams describes.
        case eCONTAINERFORMAT_NINTENDO:
            m_fileExtension = ".asf";
            hr = type->SetContainer(FILE_WRITER_ASF);
            break;
        default:
            hr = E_INVALIDARG;
            break;
        }
    }
    if (SUCCEEDED(hr))
        hr = m_writerFilter.As(IID_IFileWriterSplit, split);
    if (SUCCEEDED(hr))
        hr = split->SetSplitSize(SplitSizeToBytes(m_formatSettings->llSplittingSize.GetValue()));
    // Any failure after the filter was added undoes the setup, so no half-configured writer
    // remains for BuildPass.
    if (FAILED(hr)) {
        Cleanup();
        return hr;
    }
    // Taken while m_lock is held. Abort takes only m_abortLock, so the two locks cannot deadlock
    // here; keep this order if Abort changes.
    std::lock_guard<std::mutex> abortLock(m_abortLock);
    m_abortFilter = m_writerFilter;
    return S_OK;
}

HRESULT CDSLibBEWmfWriter::Abort()
{
    ComPtr<IBaseFilter> filter;
    {
        // The lock covers just the copying of the pointer. The copy holds its own reference, so
        // the filter stays alive during the call below even if the member is replaced meanwhile.
        std::lock_guard<std::mutex> abortLock(m_abortLock);
        filter = m_abortFilter;
    }
    if (!filter)
        return E_POINTER;
    ComPtr<IWmWriterAbort> abort;
    // S_FALSE tells the caller that the filter is there but cannot be aborted; E_POINTER above
    // means that SetFormatSettings has not yet succeeded.
    if (FAILED(filter.As(IID_IWmWriterAbort, abort)))
        return S_FALSE;
    abort->Abort();
    return S_OK;
}

HRESULT CDSLibBEWmfWriter::SetOutputFile(LPCSTR path, long)
{
    CAutoLock lock(m_lock);
    // SetFormatSettings has to come first: it provides both the filter and the extension used
    // below.
    if (!m_writerFilter || !path)
        return E_POINTER;
    ComPtr<IFileSinkFilter2> sink;
    const HRESULT hr = m_writerFilter.As(IID_IFileSinkFilter2, sink);
    if (FAILED(hr))
        return hr;
    return SetSinkFileNameWithExtension(path, m_fileExtension, m_actualOutputFile);
}

HRESULT CDSLibBEWmfWriter::Validate()
{
    if (!m_writerFilter)
        return E_POINTER;
    // Exactly one video stream is required. Audio is not checked, since a file without sound is
    // allowed.
    return m_videoStreams.size() == 1 ? S_OK : E_FAIL;
}

HRESULT CDSLibBEWmfWriter::BuildPass(IDSLibCnManager* source, long pass)
{
    CAutoLock lock(m_lock);
    const HRESULT ready = ReadyToBuild(source);
    // Anything but S_OK ends the build, success codes such as S_FALSE included, and is passed on
    // unchanged.
    if (ready != S_OK)
        return ready;
    BEContainerFormat container = eCONTAINERFORMAT_AVI;
    SelectedContainer(&container);
    ComPtr<IPin> videoOutput;
    if (source->GetPinCount(DSLIB_PIN_VIDEO) > 0) {
        const HRESULT hr = PrepareVideo(source, pass, container, videoOutput);
        // An analysis pass writes no file, so it needs neither profile nor writer connections and
        // leaves m_built alone.
        if (FAILED(hr) || IsAnalysisPass(pass))
            return hr;
    }
    // Comes after PrepareVideo because the frame size is worked out from the video's output pin.
    // The pin is null when the source has no video or the pass skips it; the profile then keeps
    // the sizes from the settings.
    HRESULT hr = BuildProfile(container, videoOutput.Get());
    if (SUCCEEDED(hr) && videoOutput)
        hr = ConnectToWriter(videoOutput.Get(), 0, nullptr);
    if (SUCCEEDED(hr))
        hr = ConnectAudioStreams(source, 1, false);
    if (FAILED(hr))
        return hr;
    m_built = true;
    return S_OK;
}

HRESULT CDSLibBEWmfWriter::PrepareVideo(IDSLibCnManager* source, long pass, BEContainerFormat container,
                                        ComPtr<IPin>& output)
{
    if (m_videoStreams.empty())
        return E_INVALIDARG;
    BEWriterVideoStream& video = m_videoStreams.front();
    IPin* sourcePin = nullptr;
    HRESULT hr = SourcePin(source, DSLIB_PIN_VIDEO, 0, &sourcePin, nullptr);
    if (FAILED(hr))
        return hr;
    // A direct stream goes to the writer as the source delivers it, with no stream object between.
    // In an analysis pass nothing gets connected for it, because BuildPass returns straight after
    // this.
    if (IsDirect(video)) {
        output = sourcePin;
        return S_OK;
    }
    // For other passes output stays null with S_OK, so BuildPass makes the profile but connects no
    // video.
    if (pass != BE_PASS_SINGLE && pass != BE_PASS_ANALYSE && pass != BE_PASS_SECOND)
        return S_OK;
    // The writer filter takes uncompressed pictures.
    static const GUID pictures[] = {MEDIASUBTYPE_YV12, MEDIASUBTYPE_YUY2, MEDIASUBTYPE_RGB32, MEDIASUBTYPE_RGB24,
                                    GUID_NULL};
    CMediaType type;
    // The order of the list is the order of preference handed to the selection; GUID_NULL closes
    // the list. The chosen type is used for whichever connection follows.
    hr = DSLibSelectOutputMediaType(sourcePin, &type, DSLIB_VIDEO_ANY_FORMAT, pictures);
    if (FAILED(hr))
        return hr;
    // The stream object encodes ASF video; Windows Media video is encoded in
    // the writer filter, so its analysis pass only runs the pictures into
    // the test renderer and its second pass is built as a single one.
    const bool encodedBefore = container != eCONTAINERFORMAT_WMV;
    if (pass == BE_PASS_ANALYSE && encodedBefore)
        return ConnectAnalysisPass(*video.object, sourcePin, &type);
    if (pass == BE_PASS_ANALYSE) {
        hr = StartAnalysisPass();
        return SUCCEEDED(hr) ? ConnectToTestRenderer(sourcePin) : hr;
    }
    if (pass == BE_PASS_SECOND)
        hr = ReturnWriter(L"Mp4 Writer");
    // The stream object gets its input before it is configured, and is asked for its output pin
    // last. The first failure skips the remaining steps.
    if (SUCCEEDED(hr))
        hr = video.object->ConnectInput(sourcePin, &type);
    const int configured = encodedBefore ? static_cast<int>(pass) : BE_PASS_SINGLE;
    if (SUCCEEDED(hr))
        hr = video.object->Configure(m_formatSettings.get(), configured, nullptr);
    if (SUCCEEDED(hr))
        hr = video.object->GetOutputPin(output.Put());
    return hr;
}

HRESULT CDSLibBEWmfWriter::BuildProfile(BEContainerFormat container, IPin* videoOutput)
{
    if (!m_writerFilter)
        return E_POINTER;
    ComPtr<IWmProfileBuilder> profile;
    HRESULT hr = m_writerFilter.As(IID_IWmProfileBuilder, profile);
    // Cleared first, so the streams of an earlier build do not mix with those added now.
    if (SUCCEEDED(hr))
        hr = profile->ClearProfile();
    if (FAILED(hr))
        return hr;
    // Both Add methods take the front of m_videoStreams without a check. PrepareVideo does not
    // cover this case when the source has no video pin.
    if (m_videoStreams.empty())
        return E_INVALIDARG;
    switch (container) {
    case eCONTAINERFORMAT_WMV:
        return AddWmvStreams(profile.Get(), videoOutput);
    case eCONTAINERFORMAT_ASF:
        return AddAsfStreams(profile.Get(), videoOutput, false);
    case eCONTAINERFORMAT_NINTENDO:
        return AddAsfStreams(profile.Get(), videoOutput, true);
    default:
        return E_INVALIDARG;
    }
}

HRESULT CDSLibBEWmfWriter::AddWmvStreams(IWmProfileBuilder* profile, IPin* videoOutput)
{
    auto* wmv = ChosenAs<CDSLibBECmVideoSettingWMV>(*m_videoStreams.front().settings, "CDSLibBECmVideoSettingWMV");
    if (!wmv)
        return E_INVALIDARG;
    long width = wmv->iResize_width.GetValue();
    long height = wmv->iResize_height.GetValue();
    bool resize = wmv->bResize.GetValue();
    // Starts from the size in the settings and lets the real picture correct it, so the profile
    // matches what will arrive at the writer's input.
    if (videoOutput)
        AdjustFrameSize(&width, &height, videoOutput, &resize, wmv->bKeepAspectRatio.GetValue(), m_aspectX, m_aspectY);
    const BEWmVideoStreamInfo video = BEWmVideoRecord(*wmv, m_formatSettings->dFrameRate.GetValue(), width, height);
    HRESULT hr = profile->AddVideoStream(&video);
    // A job without audio is complete at this point, with a profile of one video stream.
    if (FAILED(hr) || m_audioStreams.empty())
        return hr;
    // Sound the profile cannot describe would be lost.
    auto* wma = ChosenAs<CDSLibBECmAudioSettingsWMAEncoder>(*m_audioStreams.front().settings,
                                                            "CDSLibBECmAudioSettingsWMAEncoder");
    if (!wma)
        return E_INVALIDARG;
    // Owns the format block that its record points to, so it has to stay alive until
    // AddAudioStream has returned.
    BEWmAudioRecord audio;
    hr = audio.FromWma(*wma);
    if (SUCCEEDED(hr))
        hr = profile->AddAudioStream(&audio.Record());
    return hr;
}

HRESULT CDSLibBEWmfWriter::AddAsfStreams(IWmProfileBuilder* profile, IPin* videoOutput, bool nintendo)
{
    auto* mpeg4 = ChosenAs<CDSLibBECmVideoSettingQVM2>(*m_videoStreams.front().settings, "CDSLibBECmVideoSettingQVM2");
    if (!mpeg4)
        return E_INVALIDARG;
    long width = mpeg4->iResize_width.GetValue();
    long height = mpeg4->iResize_height.GetValue();
    // Only the Nintendo variant fits the frame size to the incoming picture; plain ASF takes the
    // settings' width and height as they are.
    if (nintendo && videoOutput) {
        BOOL selection = FALSE;
        mpeg4->eResize_method.GetSelectedValue(&selection);
        // Resizing is off only when the call stores E_FAIL in selection; the initial FALSE counts
        // as on.
        bool resize = selection != E_FAIL;
        AdjustFrameSize(&width, &height, videoOutput, &resize, mpeg4->bKeepAspectRatio.GetValue(), m_aspectX,
                        m_aspectY);
    }
    const BEWmVideoStreamInfo video = BEMpeg4VideoRecord(*mpeg4, m_formatSettings->dFrameRate.GetValue(), width, height,
                                                         nintendo ? L"mpeg4" : nullptr);
    HRESULT hr = profile->AddVideoStream(&video);
    if (FAILED(hr) || m_audioStreams.empty())
        return hr;
    CDSLibBECmAudioSettings& settings = *m_audioStreams.front().settings;
    BEWmAudioRecord audio;
    // The Nintendo variant takes G.726 sound only. Plain ASF takes IMA ADPCM or MP3, and any other
    // codec fails rather than producing a file without its sound.
    if (nintendo) {
        auto* g726 = ChosenAs<CDSLibBECmAudioSettingsG726Encoder>(settings, "CDSLibBECmAudioSettingsG726Encoder");
        if (!g726)
            return E_POINTER;
        hr = audio.FromG726(*g726);
    } else if (auto* adpcm = ChosenAs<CDSLibBECmAudioSettingsIMAADPCMEncoder>(
                   settings, "CDSLibBECmAudioSettingsIMAADPCMEncoder")) {
        ComPtr<IBaseFilter> codec;
        ComPtr<IAdpcmCodecControl> control;
        // This codec instance serves only to complete the format block. It is not added to the
        // graph here, and it is released at the end of this branch, after FromImaAdpcm has used
        // it.
        hr = CDSLibFiltersManager::CreateFilter(m_graph->FiltersUser(), CLSID_PwG726Codec, codec.Put());
        if (SUCCEEDED(hr))
            hr = codec.As(IID_IAdpcmCodecControl, control);
        if (SUCCEEDED(hr))
            hr = audio.FromImaAdpcm(*adpcm, control.Get());
    } else if (auto* mp3 = ChosenAs<CDSLibBECmAudioSettingsLameEncoder>(settings,
                                                                        "CDSLibBECmAudioSettingsLameEncoder")) {
        hr = audio.FromMp3(*mp3);
    } else {
        return E_INVALIDARG;
    }
    if (SUCCEEDED(hr))
        hr = profile->AddAudioStream(&audio.Record());
    return hr;
}
