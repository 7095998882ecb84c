/*
 * Drives the Windows Media writer with generated pictures and sound and checks the finished file
 * with a probe. WmGraph sets container and file name, connects a picture and a sound source, and
 * then describes the streams through hand-laid binary records. Deliver interleaves both streams,
 * and RunToTheEnd wraps it in a run, the ends of the streams, a wait and a stop. A run that
 * completes does not finish the file: FinishFile does, so several runs can go into one file, and
 * an abort leaves none.
 */
#include "MuxWriterChecks.h"
#include "TestPushSource.h"
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibGraph.h"
#include "IFileWriterControl.h"
#include "IWmProfileBuilder.h"
#include "OutsideFilterClsids.h"
#include "PcmFormat.h"
#include "StandInTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

using testsupport::PinOf;

namespace {

constexpr LONG kWidth = 64;
constexpr LONG kHeight = 48;
// 40 ms in units of 100 ns, so the 25 frames last exactly one second.
constexpr REFERENCE_TIME kFrameTime = 400000;
constexpr int kFrames = 25;
constexpr DWORD kRate = 44100;

// Copies the value's bytes into place, since a string's buffer promises no alignment for T. The
// offset plus the size of T must stay inside the record, and T decides how many bytes are written,
// so the callers spell out types such as DWORD.
template <class T>
void Put(std::string& record, size_t offset, const T& value)
{
    std::memcpy(&record[offset], &value, sizeof(value));
}

// The records as bytes at their documented offsets.
std::string VideoRecord(REFGUID subtype, LONG width, LONG height)
{
    // The record opens with its own size, and the writer refuses a record that states another one.
    // The double at 360 takes eight bytes and so ends right where the width begins at 368.
    std::string record(408, '\0');
    Put(record, 0, DWORD{408});
    record[4] = 1;
    Put(record, 8, subtype);
    Put(record, 348, DWORD{300000});
    Put(record, 352, DWORD{3000});
    Put(record, 356, DWORD{100});
    Put(record, 360, 25.0);
    Put(record, 368, width);
    Put(record, 372, height);
    Put(record, 376, DWORD{1});
    return record;
}

std::string AudioRecord(const WAVEFORMATEX* format)
{
    std::string record(384, '\0');
    Put(record, 0, DWORD{384});
    record[4] = 1;
    Put(record, 8, BaseSubtype(format->wFormatTag));
    Put(record, 348, DWORD{3000});
    Put(record, 372, DWORD{18});
    // Stores the pointer, not the structure, so the format has to stay alive for as long as the
    // record is in use.
    Put(record, 376, format);
    return record;
}

// A picture whose colour moves with the frame, bottom-up RGB24.
std::string Picture(int frame)
{
    // A row takes 64 * 3 = 192 bytes, a multiple of four, so no padding is needed. The three bytes
    // of a pixel are equal: pixel 5 of frame 2 gets 5 + 2 * 9 = 23, and values wrap at 256.
    std::string bytes(static_cast<size_t>(kWidth * kHeight * 3), '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i / 3 + static_cast<size_t>(frame) * 9) & 0xFF);
    return bytes;
}

// A tenth of a second of a 16-bit stereo tone.
std::string Tone()
{
    // 4410 sample pairs of four bytes make 17640 bytes. The sign changes every 50 pairs, which
    // gives a square wave of 441 Hz with the same value left and right.
    std::string bytes(kRate / 10 * 4, '\0');
    for (size_t i = 0; i < bytes.size() / 4; ++i) {
        const auto value = static_cast<short>(8000 * ((i / 50) % 2 ? 1 : -1));
        std::memcpy(&bytes[i * 4], &value, 2);
        std::memcpy(&bytes[i * 4 + 2], &value, 2);
    }
    return bytes;
}

struct WmGraph
{
    WmGraph(LONG container, REFGUID videoSubtype, LPCSTR output)
    {
        // Expectations instead of assertions are used throughout, because a constructor cannot
        // contain gtest's fatal ones.
        EXPECT_EQ(S_OK, graph.AddFilterByClsid(CLSID_PwAviWriterMs, writer.Put(), L"ASF/WMF Writer"));
        ComPtr<IFileWriterType> type;
        EXPECT_EQ(S_OK, writer.As(IID_IFileWriterType, type));
        EXPECT_EQ(S_OK, type->SetContainer(container));
        ComPtr<IFileSinkFilter2> sink;
        EXPECT_EQ(S_OK, writer.As(IID_IFileSinkFilter2, sink));
        wchar_t wide[MAX_PATH];
        MultiByteToWideChar(CP_ACP, 0, output, -1, wide, MAX_PATH);
        EXPECT_EQ(S_OK, sink->SetFileName(wide, nullptr));
        const CMediaType pictures = MakeVideoInfoType(MEDIASUBTYPE_RGB24, kWidth, kHeight, BI_RGB, kFrameTime);
        PcmFormat pcm;
        pcm.sampleRate = kRate;
        pcm.channels = 2;
        pcm.bitsPerSample = 16;
        const CMediaType sound = PcmMediaType(pcm);
        EXPECT_EQ(S_OK, AddSource(pictures, 0, &videoSource));
        EXPECT_EQ(S_OK, AddSource(sound, 1, &audioSource));
        // The profile comes once the inputs are connected, as the program builds it.
        ComPtr<IWmProfileBuilder> profile;
        EXPECT_EQ(S_OK, writer.As(IID_IWmProfileBuilder, profile));
        EXPECT_EQ(S_OK, profile->ClearProfile());
        // The profile asks for 80 x 60 while the pictures are 64 x 48, so the probe can tell whose
        // size ended up in the file.
        const std::string video = VideoRecord(videoSubtype, 80, 60);
        EXPECT_EQ(S_OK, profile->AddVideoStream(reinterpret_cast<const BEWmVideoStreamInfo*>(video.data())));
        const std::string audio = AudioRecord(&wma);
        EXPECT_EQ(S_OK, profile->AddAudioStream(reinterpret_cast<const BEWmAudioStreamInfo*>(audio.data())));
        LONG streams = 0;
        EXPECT_EQ(S_OK, profile->GetStreamCount(&streams));
        EXPECT_EQ(2, streams);
        ComPtr<IMediaFilter> filter;
        EXPECT_EQ(S_OK, graph.GraphBuilder()->QueryInterface(IID_IMediaFilter, filter.PutVoid()));
        // Without a clock the graph does not wait for the samples' times and runs as fast as it
        // can.
        filter->SetSyncSource(nullptr);
    }

    HRESULT AddSource(const AM_MEDIA_TYPE& type, int input, CTestPushSource** source)
    {
        // The graph keeps the filter after this reference ends, which keeps the raw source pointer
        // valid. The input number picks both the writer's pin and the filter's name.
        ComPtr<IBaseFilter> filter = MakeTestPushSource(type, source);
        HRESULT hr = graph.GraphBuilder()->AddFilter(filter.Get(), input ? L"Audio" : L"Video");
        if (SUCCEEDED(hr))
            hr = graph.GraphBuilder()->ConnectDirect(PinOf(filter.Get(), PINDIR_OUTPUT).Get(),
                                                     PinOf(writer.Get(), PINDIR_INPUT, input).Get(), nullptr);
        return hr;
    }

    // One second of pictures with the tone between them, from frame `first` on.
    HRESULT Deliver(int first, int count)
    {
        HRESULT hr = S_OK;
        // The loop goes on only for S_OK, so S_FALSE, with which a sample is refused, ends it too
        // and reaches the caller.
        for (int frame = first; hr == S_OK && frame < first + count; ++frame) {
            hr = videoSource->Deliver(Picture(frame), -1, frame * kFrameTime);
            // Every fifth frame brings two tenths of a second of sound, as long as five pictures
            // last. Frame 5 starts at 2000000 and sends parts 2 and 3 at 2000000 and 3000000, so
            // the sound stays level with the pictures.
            if (hr == S_OK && frame % 5 == 0)
                for (int part = 0; hr == S_OK && part < 2; ++part)
                    hr = audioSource->Deliver(Tone(), -1, (frame / 5 * 2 + part) * 1000000LL);
        }
        return hr;
    }

    long RunToTheEnd()
    {
        // Can be called again for a further segment, whose times start from 0 once more.
        HRESULT hr = graph.MediaControl()->Run();
        if (SUCCEEDED(hr))
            hr = Deliver(0, kFrames);
        if (SUCCEEDED(hr))
            hr = videoSource->DeliverEndOfStream();
        if (SUCCEEDED(hr))
            hr = audioSource->DeliverEndOfStream();
        // A failed step is returned as its HRESULT, and a wait beyond 30 seconds as E_ABORT, so
        // neither equals EC_COMPLETE. The graph is stopped in each case.
        long code = hr;
        if (SUCCEEDED(hr) && FAILED(graph.MediaEvent()->WaitForCompletion(30000, &code)))
            code = E_ABORT;
        graph.MediaControl()->Stop();
        return code;
    }

    // The default initialiser runs before the constructor's body, which puts this member's address
    // into the audio record.
    WAVEFORMATEX wma = MakeWaveFormat(0x0161, 2, kRate, 16000, 16);
    CDSLibGraph graph;
    ComPtr<IBaseFilter> writer;
    CTestPushSource* videoSource = nullptr;
    CTestPushSource* audioSource = nullptr;
};

struct WmCase
{
    const char* name;
    LONG container;
    GUID subtype;
    const char* output;
    // The names that the probe reports, which need not match the requested subtype: the WMV3 case
    // expects a wmv2 stream.
    const char* videoCodec;
    const char* videoTag;
};

const WmCase kWmCases[] = {
    {"wmv", FILE_WRITER_WMV, BaseSubtype(FourccOf("WMV3")), "out.wmv", "wmv2", "WMV2"},
    {"asf mpeg-4", FILE_WRITER_ASF, WM_SUBTYPE_MP4S, "out.asf", "mpeg4", "MP4S"},
};

}  // namespace

TEST(WmWriterTest, EncodesPicturesAndPcmAsTheProfileDescribes)
{
    for (const WmCase& test : kWmCases) {
        SCOPED_TRACE(test.name);
        testsupport::TempFolder folder;
        const CString output = folder / test.output;
        {
            // The inner scope releases the writer and its graph before the file is probed.
            WmGraph graph(test.container, test.subtype, output);
            ASSERT_EQ(EC_COMPLETE, graph.RunToTheEnd());
            ComPtr<IFileWriterSplit> split;
            ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSplit, split));
            // The run's end alone leaves the file unfinished, so this has to come before probing.
            ASSERT_EQ(S_OK, split->FinishFile());
            ComPtr<IFileWriterSampleCounters> counters;
            ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSampleCounters, counters));
            LONGLONG pictures = 0;
            EXPECT_EQ(S_OK, counters->GetSamplesWritten(&pictures, 0));
            EXPECT_EQ(kFrames, pictures);
        }
        const auto probe = ProbeFile(output);
        EXPECT_EQ("asf", ValueOf(probe, "format.format_name"));
        EXPECT_EQ(test.videoCodec, ValueOf(probe, "video.codec_name"));
        EXPECT_EQ(test.videoTag, ValueOf(probe, "video.codec_tag_string"));
        // The profile's size, not the input's.
        EXPECT_EQ(80, ProbeNumber(probe, "video.width"));
        EXPECT_EQ(60, ProbeNumber(probe, "video.height"));
        EXPECT_EQ("wmav2", ValueOf(probe, "audio.codec_name"));
        EXPECT_EQ(kRate, ProbeNumber(probe, "audio.sample_rate"));
        EXPECT_EQ(2, ProbeNumber(probe, "audio.channels"));
        // The tolerance allows for the encoders' block sizes and delay around the one second
        // delivered.
        EXPECT_NEAR(1.0, ProbeNumber(probe, "format.duration"), 0.15);
    }
}

// The second run must be placed after the first although its times restart at 0, which the doubled
// duration and the count of 50 pictures confirm. The file does not exist under its final name
// until FinishFile.
TEST(WmWriterTest, ContinuesOneFileOverRunsThatReachTheirEnd)
{
    testsupport::TempFolder folder;
    const CString output = folder / "segments.wmv";
    {
        WmGraph graph(FILE_WRITER_WMV, BaseSubtype(FourccOf("WMV2")), output);
        // Two segments, each timed from 0 by its source.
        ASSERT_EQ(EC_COMPLETE, graph.RunToTheEnd());
        ASSERT_EQ(EC_COMPLETE, graph.RunToTheEnd());
        EXPECT_FALSE(testsupport::FileExistsAt(output));
        ComPtr<IFileWriterSplit> split;
        ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSplit, split));
        ASSERT_EQ(S_OK, split->FinishFile());
        ComPtr<IFileWriterSampleCounters> counters;
        ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSampleCounters, counters));
        LONGLONG pictures = 0;
        EXPECT_EQ(S_OK, counters->GetSamplesWritten(&pictures, 0));
        EXPECT_EQ(2 * kFrames, pictures);
    }
    const auto probe = ProbeFile(output);
    EXPECT_EQ("wmv2", ValueOf(probe, "video.codec_name"));
    EXPECT_NEAR(2.0, ProbeNumber(probe, "format.duration"), 0.15);
}

TEST(WmWriterTest, AbortFromAnotherThreadLeavesNoFile)
{
    testsupport::TempFolder folder;
    const CString output = folder / "out.wmv";
    WmGraph graph(FILE_WRITER_WMV, BaseSubtype(FourccOf("WMV2")), output);
    ASSERT_EQ(S_OK, graph.graph.MediaControl()->Run());
    // Ten pictures go in without an end of stream, so the abort meets a writer in the middle of
    // its work.
    ASSERT_EQ(S_OK, graph.Deliver(0, 10));
    ComPtr<IWmWriterAbort> abort;
    ASSERT_EQ(S_OK, graph.writer.As(IID_IWmWriterAbort, abort));
    HRESULT aborted = E_FAIL;
    // The join makes the thread's result visible before it is read and ends the thread before its
    // captured locals go.
    std::thread([&] { aborted = abort->Abort(); }).join();
    EXPECT_EQ(S_OK, aborted);
    // The samples still coming are refused; the end of the streams completes nothing.
    EXPECT_EQ(S_FALSE, graph.Deliver(10, 1));
    graph.videoSource->DeliverEndOfStream();
    graph.audioSource->DeliverEndOfStream();
    graph.graph.MediaControl()->Stop();
    ComPtr<IFileWriterSplit> split;
    ASSERT_EQ(S_OK, graph.writer.As(IID_IFileWriterSplit, split));
    // After an abort there is nothing to finish, which S_FALSE reports without being an error.
    // Neither the final name nor the one with .part may remain.
    EXPECT_EQ(S_FALSE, split->FinishFile());
    EXPECT_FALSE(testsupport::FileExistsAt(output));
    EXPECT_FALSE(testsupport::FileExistsAt(output + ".part"));
}

// The stated size is changed to 404 while the buffer keeps its 408 bytes, so the refusal rests on
// the field. The audio record is complete but for its null format pointer.
TEST(WmWriterTest, RefusesRecordsOfAnotherSizeOrWithoutWaveFormat)
{
    CDSLibGraph graph;
    ComPtr<IBaseFilter> writer;
    ASSERT_EQ(S_OK, graph.AddFilterByClsid(CLSID_PwAviWriterMs, writer.Put(), L"Writer"));
    ComPtr<IWmProfileBuilder> profile;
    ASSERT_EQ(S_OK, writer.As(IID_IWmProfileBuilder, profile));
    std::string video = VideoRecord(WM_SUBTYPE_MP4S, 80, 60);
    Put(video, 0, DWORD{404});
    EXPECT_EQ(E_INVALIDARG, profile->AddVideoStream(reinterpret_cast<const BEWmVideoStreamInfo*>(video.data())));
    const WAVEFORMATEX wave = MakeWaveFormat(0x0161, 2, kRate, 16000, 16);
    std::string audio = AudioRecord(&wave);
    Put(audio, 376, static_cast<const WAVEFORMATEX*>(nullptr));
    EXPECT_EQ(E_INVALIDARG, profile->AddAudioStream(reinterpret_cast<const BEWmAudioStreamInfo*>(audio.data())));
    // Starting from -1 shows that the 0 was written by the call; the refused records have added no
    // stream.
    LONG streams = -1;
    EXPECT_EQ(S_OK, profile->GetStreamCount(&streams));
    EXPECT_EQ(0, streams);
}
