// The writer and the source object of the batch encoder's current job.
#include "BEBatchEncoder.h"

#include "BECmFormatSettings.h"

#include <cstring>
#include <new>

namespace {

// The containers that no writer writes.
bool IsWrittenContainer(BEContainerFormat container)
{
    // The switch only names the refused containers. A value it does not know passes here and is
    // left to the parts factory, whose null answer CreateWriter turns into the same E_NOTIMPL.
    switch (container) {
    case eCONTAINERFORMAT_MPEG1:
    case eCONTAINERFORMAT_MPEG2:
    case eCONTAINERFORMAT_AUDIO_MP4:
        return false;
    default:
        return true;
    }
}

}  // namespace

// The new writer stays in a local until it has its settings, streams and file name, so a failure
// on the way leaves the encoder without a writer. The stream selection may be partly filled by
// then; the next call clears it before anything else.
HRESULT CDSLibBatchEncoder::CreateWriter(CDSLibBEJobEntry* job)
{
    SetWriter(nullptr);
    streamSelection.clear();
    if (!job)
        return E_POINTER;
    const char* fileName = job->GetFileName();
    if (!fileName || std::strlen(fileName) < 2)
        return E_INVALIDARG;
    CPSDOM* settings = job->GetFormatSettings();
    if (!settings)
        return E_POINTER;
    // The cast below is unchecked, so this comparison of the class name is what makes it valid.
    if (settings->GetClassName() != "CDSLibBECmFileFormatSettings")
        return E_INVALIDARG;
    const BEContainerFormat container = static_cast<CDSLibBECmFileFormatSettings*>(settings)
                                            ->eContainerFormat.SelectedFormat(nullptr);
    if (!IsWrittenContainer(container))
        return E_NOTIMPL;

    std::unique_ptr<CDSLibBEBaseWriter> next;
    try {
        next = parts->CreateWriter(container, &graph);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (!next)
        return E_NOTIMPL;
    if (FAILED(next->SetFormatSettings(settings)) || FAILED(next->SetChapters(job)) || FAILED(next->SetMetadata(job)))
        return E_INVALIDARG;

    // A stream the writer refuses is reported: the job goes on without it
    // only when the client accepts that.
    auto addStream = [&](CDSLibBEDestStream* stream, long kind) {
        // S_OK selects the stream; only for kind 3 does it also get an output of its own. S_FALSE
        // on a subpicture marked for mixing selects it with that flag off, and the DVD source then
        // feeds it to the video decoder. A failure cancels the run only if the error callback
        // itself returns a failure.
        const HRESULT hr = next->AddStream(stream);
        if (hr == S_OK)
            streamSelection.push_back({kind, stream->GetStreamID(), kind == 3});
        else if (hr == S_FALSE && kind == 3 && stream->bMixIntoVideoStream)
            streamSelection.push_back({kind, stream->GetStreamID(), false});
        else if (FAILED(hr) && FAILED(ReportError(job, kBEStreamRefused, hr)))
            cancel = true;
    };
    for (long index = 0; CDSLibBEDestStream* stream = job->GetVideoStream(index); ++index)
        addStream(stream, 0);
    for (long index = 0; CDSLibBEDestStream* stream = job->GetAudioStream(index); ++index)
        addStream(stream, 1);
    for (long index = 0; CDSLibBEDestStream* stream = job->GetSubpictureStream(index); ++index)
        addStream(stream, 3);

    // The comparison with S_OK makes S_FALSE a refusal as well.
    if (next->SetOutputFile(fileName, 0) != S_OK || next->Validate() != S_OK)
        return E_INVALIDARG;
    SetWriter(std::move(next));
    return S_OK;
}

HRESULT CDSLibBatchEncoder::CreateSource(CDSLibBEOneFileSource* item, long pass, std::string& unreadable)
{
    if (item->IsDvdVr())
        return E_NOTIMPL;
    HRESULT hr = S_OK;
    // ReleaseGraph drops the source between jobs, so a match comes from the same job, such as its
    // second pass. The filters are then kept and neither SetTitle nor Open runs again.
    if (source && source->GetFileName() == item->sFileName) {
        hr = source->SetPass(pass);
        if (FAILED(hr))
            return hr;
    } else {
        source.reset();
        std::unique_ptr<CDSLibBEBaseSource> next;
        try {
            next = parts->CreateSource(item->IsDvdVideo(), &graph);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        hr = next->SetPass(pass);
        if (SUCCEEDED(hr))
            hr = next->SetTitle(item->GetTitle(), item->GetChapter());
        // The last argument is a track number: an audio CD passes its chapter there, other media
        // pass 0.
        if (SUCCEEDED(hr))
            hr = next->Open(item->sFileName.c_str(), streamSelection, item->IsAudioCD() ? item->GetChapter() : 0);
        if (FAILED(hr)) {
            // This text has to be copied out now, because the half-opened source is destroyed on
            // return.
            unreadable = next->GetUnreadableStream();
            return hr;
        }
        source = std::move(next);
    }
    // S_FALSE passes as success here; the DVD source answers that because its Open has already
    // connected everything.
    hr = source->Connect();
    if (FAILED(hr)) {
        source.reset();
        return hr;
    }
    return S_OK;
}
