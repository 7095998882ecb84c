/*
 * Connects a source's pins to the writer filter for one pass of a job, the video first and then
 * the sound. The stream objects and the writer filter belong to the base class, and BEPassRules
 * holds what differs between the containers. An analysis pass ends after the video, so the sound
 * is connected in the pass that writes the file.
 */
#include "BEMuxerPasses.h"

#include "BEBaseVideoStream.h"
#include "BECmFormatSettings.h"
#include "DSLibGraph.h"
#include "DSLibGraphHelpers.h"

// The flags follow the order of BEPassRules. The header's extern declaration is needed here, as a
// const at namespace scope is otherwise private to its source file.
const BEPassRules BE_MP4_PASSES = {L"Mp4 Writer", false, false, false};

HRESULT CDSLibBEMuxerPassesWriter::BuildPass(IDSLibCnManager* source, long pass)
{
    CAutoLock lock(m_lock);
    const HRESULT ready = ReadyToBuild(source);
    // Anything but S_OK ends the pass, so a success code such as S_FALSE also goes back to the
    // caller with nothing connected.
    if (ready != S_OK)
        return ready;
    if (source->GetPinCount(DSLIB_PIN_VIDEO) > 0) {
        const HRESULT hr = ConnectVideo(source, pass);
        if (FAILED(hr) || IsAnalysisPass(pass))
            return hr;
    }
    // The writer's first input is the video's.
    const bool afterVideo = m_rules.soundAfterVideoInput || source->GetPinCount(DSLIB_PIN_VIDEO) > 0;
    // With video the sound starts at input 1. A job of sound alone starts at input 0, unless
    // soundAfterVideoInput keeps input 0 free.
    const HRESULT hr = ConnectAudioStreams(source, afterVideo ? 1 : 0, m_rules.directSoundBeforeDecoder);
    if (FAILED(hr))
        return hr;
    m_built = true;
    return S_OK;
}

HRESULT CDSLibBEMuxerPassesWriter::ConnectVideo(IDSLibCnManager* source, long pass)
{
    if (m_videoStreams.empty())
        return E_INVALIDARG;
    BEWriterVideoStream& video = m_videoStreams.front();
    IPin* sourcePin = nullptr;
    const AM_MEDIA_TYPE* sourceType = nullptr;
    HRESULT hr = SourcePin(source, DSLIB_PIN_VIDEO, 0, &sourcePin, &sourceType);
    if (FAILED(hr))
        return hr;
    // A direct video has no encoder to pass through, so its source pin goes straight to input 0
    // whatever the pass.
    if (IsDirect(video))
        return ConnectToWriter(sourcePin, 0, nullptr);
    switch (pass) {
    case BE_PASS_SINGLE: {
        hr = video.object->ConnectInput(sourcePin, sourceType);
        CMediaType delivered;
        // Configure and ConnectToWriter share this pointer; null leaves the connection without a
        // prescribed type.
        AM_MEDIA_TYPE* type = m_rules.connectDeliveredType ? &delivered : nullptr;
        if (SUCCEEDED(hr))
            hr = video.object->Configure(m_formatSettings.get(), BE_PASS_SINGLE, type);
        ComPtr<IPin> output;
        if (SUCCEEDED(hr))
            hr = video.object->GetOutputPin(output.Put());
        if (SUCCEEDED(hr))
            hr = ConnectToWriter(output.Get(), 0, type);
        return hr;
    }
    case BE_PASS_ANALYSE:
        return ConnectAnalysisPass(*video.object, sourcePin, sourceType);
    case BE_PASS_SECOND:
        return ConnectSecondPass(*video.object, m_rules.secondPassName);
    default:
        return S_OK;
    }
}
