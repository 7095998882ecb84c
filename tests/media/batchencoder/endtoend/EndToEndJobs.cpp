/*
 * Builds batch encoder jobs from a clip and a choice of codecs, and runs them while collecting
 * what the callbacks report. MakeJob fills the format settings and gives them to the job; only
 * then can AddSourceAndStreams attach the streams to the settings the job holds. RunJobs keeps its
 * observer on the stack, so it waits for the encoder's thread and clears the callbacks before it
 * returns. Problems on the way are recorded as test failures and don't stop the function that
 * meets them.
 */
#include "EndToEndJobs.h"

#include "BEAVCSettings.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace betest {

namespace {

// The chosen video encoder's picture size and bit rate.
template <class Settings>
void SetPicture(Settings& settings, int width, int height, int kbps)
{
    settings.iResize_width.value = width;
    settings.iResize_height.value = height;
    settings.iBitrate.value = kbps;
}

// Finds the settings class by trying the casts in turn; the dereferenced calls go to the template
// above. A null item or another class matches nothing and is left as it is.
void SetPicture(CPSDOM* item, int width, int height, int kbps)
{
    if (auto* qvm2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(item))
        SetPicture(*qvm2, width, height, kbps);
    else if (auto* avc = dynamic_cast<QVM2x2PropertyAVCProfile*>(item))
        SetPicture(*avc, width, height, kbps);
    else if (auto* codec = dynamic_cast<CDSLibBECmVideoResizingSettings*>(item))
        SetPicture(*codec, width, height, kbps);
}

// The chosen audio encoder's sample rate, where the encoder offers a choice.
void SetSampleRate(CPSDOM* item, long rate)
{
    // Stays null when no cast fits, and then the encoder keeps its own rate.
    CDSCDSLibBECmLongVector* rates = nullptr;
    if (auto* lame = dynamic_cast<CDSLibBECmAudioSettingsLameEncoder*>(item))
        rates = &lame->vSampletrate;
    else if (auto* quality = dynamic_cast<CDSLibBECmAudioQualityEncoderSettings*>(item))
        rates = &quality->vSampletrate;
    else if (auto* wma = dynamic_cast<CDSLibBECmAudioRatesEncoderSettings*>(item))
        rates = &wma->vSampletrate;
    else if (auto* pcm = dynamic_cast<CDSLibBECmAudioSettingsPCMEncoder*>(item))
        rates = &pcm->vSampletrate;
    if (rates)
        rates->SetValues(rate, {rate, CDSCDSLibBECmLongVector::kNoValue});
}

}  // namespace

CDSLibBEJobEntry MakeJob(const JobChoice& choice, LPCSTR clip, LPCSTR destination, double seconds)
{
    CDSLibBEJobEntry job;
    job.SetFileName(destination);
    CDSLibBECmFileFormatSettings settings;
    // An EXPECT, since the ASSERT macros return without a value and can't be used in a function
    // that returns a job.
    EXPECT_EQ(S_OK, settings.eContainerFormat.SelectValue(choice.container));
    settings.bTwoPassEncoding.value = choice.twoPass;
    settings.llSplittingSize.value = choice.splitMegabytes;
    // As the MP4 device profiles name it; the settings' own default is "avi".
    if (choice.container == 4)
        settings.sFileExt.value = "mp4";
    if (choice.videoClass) {
        EXPECT_EQ(S_OK, settings.m_CmVideo.SelectItem(choice.videoClass, 0, 0)) << choice.videoClass;
        // GetChoice names the item that SelectItem has just chosen, so the selection has to come
        // first. The bit rate is 800 for each job.
        SetPicture(settings.m_CmVideo.GetItem(settings.m_CmVideo.GetChoice()), choice.width, choice.height, 800);
    }
    if (choice.audioClass) {
        EXPECT_EQ(S_OK, CDSLibBECmAudioSettings::AddEncoder(settings.m_CmAudio, choice.audioClass, true))
            << choice.audioClass;
        SetSampleRate(settings.m_CmAudio.GetItem(settings.m_CmAudio.GetChoice()), 44100);
    }
    // Has to come before the streams are added, as they are set over what the job's
    // GetFormatSettings returns. The local settings end with this function.
    job.SetFormatSettings(&settings);
    AddSourceAndStreams(job, clip, seconds, choice.videoClass != nullptr, choice.audioClass != nullptr);
    return job;
}

void AddSourceAndStreams(CDSLibBEJobEntry& job, LPCSTR clip, double seconds, bool video, bool audio)
{
    CDSLibBEOneFileSource item;
    item.sFileName = clip;
    item.lTitle = 0;
    if (seconds > 0) {
        CDSLibBESourceSegment segment;
        segment.rtStart = 0;
        // Seconds become units of 100 ns: 2.0 gives 20000000. Without a positive length no segment
        // is added.
        segment.rtStop = static_cast<LONGLONG>(seconds * 10000000.0);
        item.AddSegment(segment);
    }
    job.AddSource(item);
    // The cast relies on the job holding file format settings, as MakeJob sets them.
    auto* held = static_cast<CDSLibBECmFileFormatSettings*>(job.GetFormatSettings());
    if (video) {
        CDSLibBEDestStream stream;
        stream.SetStreamSettings(&held->m_CmVideo);
        job.AddVideoStream(stream);
    }
    if (audio) {
        CDSLibBEDestStream stream;
        stream.SetStreamSettings(&held->m_CmAudio);
        job.AddAudioStream(stream);
    }
}

std::string RunResult::ErrorText() const
{
    std::string text;
    for (const BEErrorInfo& error : errors)
        text += std::string(error.message) + " (" + error.errorText + ") ";
    return text;
}

namespace {

// Shared by the callbacks and the waiting RunJobs. The lock guards the result; the flag is atomic,
// so the wait can poll it without the lock.
struct RunObserver
{
    std::mutex lock;
    RunResult result;
    std::atomic<bool> ended{false};
};

}  // namespace

RunResult RunJobs(CDSLibBatchEncoder& encoder, std::vector<CDSLibBEJobEntry*> jobs, DWORD timeoutMs)
{
    RunObserver observer;
    // The callbacks carry one integer for the caller, so the observer's address travels in it. The
    // lambdas capture nothing and can thus serve as plain functions.
    const LONG_PTR user = reinterpret_cast<LONG_PTR>(&observer);
    encoder.SetFinishedCallback(
        [](HRESULT result, LONG_PTR value) {
            auto* self = reinterpret_cast<RunObserver*>(value);
            std::lock_guard<std::mutex> hold(self->lock);
            self->result.finished = result;
            // Set after the result is stored, so whoever sees the flag finds the result there.
            self->ended = true;
            return S_OK;
        },
        user);
    encoder.SetErrorCallback(
        [](BEErrorInfo info, LONG_PTR value) {
            auto* self = reinterpret_cast<RunObserver*>(value);
            std::lock_guard<std::mutex> hold(self->lock);
            self->result.errors.push_back(info);
            return S_OK;
        },
        user);
    for (CDSLibBEJobEntry* job : jobs)
        EXPECT_EQ(S_OK, encoder.AddJob(*job));
    EXPECT_EQ(S_OK, encoder.Start());
    const DWORD begin = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32.
    while (!observer.ended && GetTickCount() - begin < timeoutMs)
        Sleep(20);
    if (!observer.ended)
        encoder.Stop();
    // The thread may still call back after the flag or after Stop, and the observer must outlive
    // that. This wait has no time-out.
    while (encoder.IsThreadRunning())
        Sleep(20);
    encoder.SetFinishedCallback(nullptr, 0);
    encoder.SetErrorCallback(nullptr, 0);
    std::lock_guard<std::mutex> hold(observer.lock);
    return observer.result;
}

}  // namespace betest
