// Converts a clip into the MP4 device format (H.264 or MPEG-4 part 2 video,
// AAC sound) through the batch encoder, for bench/batch-encode/run:
//
//   BatchEncodeBench.exe <clip> <mp4> <width> <height> <video kbit/s> <audio kbit/s> <h264|mpeg4> [build-only]
//
// One job, as the conversion page makes it, run to its end. With
// "build-only" the encoder and the job are made but not run: the start-up
// that the figures leave out. The exit code is 0 when the file was written.
#include "BEAVCSettings.h"
#include "BEBatchEncoder.h"
#include "BECmAudioEncoderSettings.h"
#include "BECmAudioSettings.h"
#include "BECmFormatSettings.h"
#include "BECmVideoCodecSettings.h"
#include "BECmVideoSettings.h"
#include "PSRegisterBatchEncoderClasses.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Global, so that the finished callback can set it without a capture; main polls it.
std::atomic<bool> ended{false};
std::atomic<HRESULT> outcome{E_PENDING};

// Builds a job with one source, one video stream and one audio stream. The codec is selected by
// class name, and its fields are then set through a cast to that class.
CDSLibBEJobEntry MakeJob(const char* clip, const char* destination, int width, int height, int videoKbps, int audioKbps,
                         bool mpeg4)
{
    CDSLibBEJobEntry job;
    job.SetFileName(destination);
    CDSLibBECmFileFormatSettings settings;
    settings.eContainerFormat.SelectValue(eCONTAINERFORMAT_MP4);
    settings.sFileExt.value = "mp4";
    settings.m_CmVideo.SelectItem(mpeg4 ? "CDSLibBECmVideoSettingQVM2" : "QVM2x2PropertyAVCProfile", 0, 0);
    // A cast to a codec that was not selected gives null, so its block is skipped and the bitrate
    // and size go to the chosen one.
    if (auto* part2 = dynamic_cast<CDSLibBECmVideoSettingQVM2*>(
            settings.m_CmVideo.GetItem(settings.m_CmVideo.GetChoice()))) {
        part2->eResize_method.SelectValue(0);
        part2->bKeepAspectRatio.SetValue(false);
        part2->iResize_width.value = width;
        part2->iResize_height.value = height;
        part2->iBitrate.value = videoKbps;
    }
    if (auto* avc = dynamic_cast<QVM2x2PropertyAVCProfile*>(
            settings.m_CmVideo.GetItem(settings.m_CmVideo.GetChoice()))) {
        avc->iResize_width.value = width;
        avc->iResize_height.value = height;
        avc->iBitrate.value = videoKbps;
    }
    CDSLibBECmAudioSettings::AddEncoder(settings.m_CmAudio, "CDSLibBECmAudioSettingsAACEncoder", true);
    if (auto* aac = dynamic_cast<CDSLibBECmAudioQualityEncoderSettings*>(
            settings.m_CmAudio.GetItem(settings.m_CmAudio.GetChoice())))
        aac->vBitrate.SetValues(audioKbps, {audioKbps, CDSCDSLibBECmLongVector::kNoValue});
    job.SetFormatSettings(&settings);
    CDSLibBEOneFileSource item;
    item.sFileName = clip;
    item.lTitle = 0;
    job.AddSource(item);
    // The streams point to the settings the job answers, not to the local object, which ends with
    // this function.
    auto* held = static_cast<CDSLibBECmFileFormatSettings*>(job.GetFormatSettings());
    CDSLibBEDestStream video;
    video.SetStreamSettings(&held->m_CmVideo);
    job.AddVideoStream(video);
    CDSLibBEDestStream audio;
    audio.SetStreamSettings(&held->m_CmAudio);
    job.AddAudioStream(audio);
    return job;
}

}  // namespace

int main(int argc, char** argv)
{
    // The count is tested first, so argv[7] is read only when it exists. Wrong usage exits with 2,
    // a failed run with 1.
    if (argc < 8 || (std::strcmp(argv[7], "h264") != 0 && std::strcmp(argv[7], "mpeg4") != 0)) {
        std::fprintf(stderr, "usage: BatchEncodeBench <clip> <mp4> <width> <height> <video kbit/s> "
                             "<audio kbit/s> <h264|mpeg4> [build-only]\n");
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PSRegisterBatchEncoderClasses();
    int result = 1;
    {
        // The enclosing block destroys the job and the encoder before CoUninitialize runs.
        CDSLibBatchEncoder encoder;
        CDSLibBEJobEntry job = MakeJob(argv[1], argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                                       std::atoi(argv[6]), std::strcmp(argv[7], "mpeg4") == 0);
        encoder.SetFinishedCallback(
            [](HRESULT hr, LONG_PTR) {
                // The outcome is stored before the flag, so once main sees the flag it reads the
                // final result and not E_PENDING.
                outcome = hr;
                ended = true;
                return S_OK;
            },
            0);
        encoder.SetErrorCallback(
            [](BEErrorInfo info, LONG_PTR) {
                std::fprintf(stderr, "%s: %s\n", info.message, info.errorText);
                return S_OK;
            },
            0);
        HRESULT hr = encoder.AddJob(job);
        // The result then depends on AddJob alone, and Start is not called.
        if (argc > 8 && std::strcmp(argv[8], "build-only") == 0)
            result = FAILED(hr) ? 1 : 0;
        else if (SUCCEEDED(hr) && SUCCEEDED(encoder.Start())) {
            // Polling notices the end up to about 10 ms late.
            while (!ended)
                Sleep(10);
            // Only S_OK counts as success; another success code such as S_FALSE also exits with 1.
            result = outcome == S_OK ? 0 : 1;
        } else
            std::fprintf(stderr, "the job could not start: 0x%08lx\n", static_cast<unsigned long>(hr));
    }
    CoUninitialize();
    return result;
}
