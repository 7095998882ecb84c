/*
 * Drives the audio file object through its COM interface, as a client program would: set a format,
 * create a file, write a tone, close it. The results are judged by outside decoders, by reading
 * back through a second object, and by the error state that calls leave behind. One table of
 * formats feeds both the writing and the reading test. Further tests reach properties by name
 * through IDispatch and encode MP3 through an ACM codec added to the process.
 */
#include "AcmTestDriver.h"
#include "AudioFileChecks.h"
#include "NctObjects.h"
#include "ToneSamples.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

using namespace nctfiletest;

namespace {

constexpr long kRate = 44100;

// One output format with the call that selects it. The name is the file name and also labels the
// row in failure messages.
struct WrittenKind
{
    const char* name;
    FormatTypeConstants fileType;
    const char* codec;
    // Hz that the decoded tone may be off (FFmpeg's WMA encoder smears pure tones).
    double frequencyTolerance;
    // Has to run before the file is created.
    std::function<HRESULT(IAudioFile2&)> setUp;
};

const WrittenKind kKinds[] = {
    {"tone.wav", FORMAT_WAV, "pcm_s16le", 5, [](IAudioFile2& f) { return f.SetFormatPCM(kRate, 2, 16); }},
    {"tone.mp3", FORMAT_MP3, "mp3", 5, [](IAudioFile2& f) { return f.SetFormatMP3(kRate, 192, 2); }},
    {"tone.mp2", FORMAT_MP2, "mp2", 5, [](IAudioFile2& f) { return f.SetFormatMP2(kRate, 192, 2); }},
    {"tone.ogg", FORMAT_OGG, "vorbis", 5, [](IAudioFile2& f) { return f.SetFormatOggVorbis(kRate, 2, 128, 0, 0, -1); }},
    {"tone.wma", FORMAT_WMA, "wmav2", 25,
     [](IAudioFile2& f) {
         // WMA is enabled before its format is chosen. The result of the second call alone is
         // passed on.
         f.put_WmaFormatEnabled(VARIANT_TRUE);
         return f.SetFormatWMA(24);
     }},
};

// Two seconds of a 1 kHz tone written in blocks of one second, in the
// layout that the file object gives for the file.
void WriteTone(IAudioFile2& file, const CString& path, FormatTypeConstants type)
{
    // A fatal failure leaves just this helper, and the calling test goes on to its own checks.
    ASSERT_EQ(file.CreateFile(Bstr(Wide(path).c_str()), type), S_OK);
    LONG rate = 0, channels = 0;
    file.get_ArrayFrequency(&rate);
    file.get_ArrayChannels(&channels);
    // The layout is asked for after CreateFile, when the object knows its file. One second holds
    // 1000 whole periods, so writing the same block twice gives a tone without a break.
    Variant second(Tone(1.0, 1000, rate, channels));
    EXPECT_EQ(file.WriteFile(&second), S_OK);
    EXPECT_EQ(file.WriteFile(&second), S_OK);
    EXPECT_EQ(file.CloseFile(), S_OK);
}

LONG LastError(IAudioFile2& file)
{
    // Starts with a set value, so a getter that wrote nothing would not hand back an uninitialised
    // one.
    LONG error = 1;
    file.get_LastErrorNum(&error);
    return error;
}

}  // namespace

TEST(NctAudioFileCom, WritesEachKindAsATwoSecondToneThatDecodersRead)
{
    // Declared first and so destroyed last, after the COM pointers below have released their
    // objects.
    ComApartment apartment;
    testsupport::TempFolder folder;
    for (const WrittenKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // A new object for each format, so settings of the row before can't carry over.
        ComPtr<IAudioFile2> file = CreateNct<IAudioFile2>(CLSID_AudioFile2);
        ASSERT_TRUE(file);
        ASSERT_EQ(kind.setUp(*file.Get()), S_OK);
        const CString path = folder / kind.name;
        WriteTone(*file.Get(), path, kind.fileType);
        EXPECT_EQ(LastError(*file.Get()), NCTERR_NONE);

        auto probe = audiocheck::Probe(path);
        // The map is not const, so a key that ffprobe left out reads as an empty string and fails
        // the comparison instead of throwing.
        EXPECT_EQ(probe["codec_name"], kind.codec);
        EXPECT_EQ(probe["sample_rate"], "44100");
        EXPECT_EQ(probe["channels"], "2");
        // Within one frame of the longest codec frame (WMA: 2048 samples).
        EXPECT_NEAR(std::atof(probe["duration"].c_str()), 2.0, 0.05);
        const std::string pcm = audiocheck::DecodedPcm16(path, folder / (CString(kind.name) + ".wav"),
                                                         audiocheck::Decoder::Ffmpeg);
        // The RMS of a sine is its amplitude over the square root of 2. The allowance is 8 percent
        // of the amplitude.
        EXPECT_NEAR(RmsOfPcm(pcm), kToneAmplitude / std::sqrt(2.0), kToneAmplitude * 0.08);
        EXPECT_NEAR(audiocheck::SineFrequency(pcm, {kRate, 2, 16}), 1000, kind.frequencyTolerance);
    }
}

TEST(NctAudioFileCom, ReadsBackWaveMp3AndOggWithTheirLength)
{
    ComApartment apartment;
    testsupport::TempFolder folder;
    for (const WrittenKind& kind : kKinds) {
        if (kind.fileType == FORMAT_MP2 || kind.fileType == FORMAT_WMA)
            continue;
        SCOPED_TRACE(kind.name);
        ComPtr<IAudioFile2> writer = CreateNct<IAudioFile2>(CLSID_AudioFile2);
        ASSERT_TRUE(writer);
        kind.setUp(*writer.Get());
        const CString path = folder / kind.name;
        // Unlike in the writing test no type is named here, so the object has to settle it from
        // the format set before or from the path.
        WriteTone(*writer.Get(), path, FORMAT_DEFAULT);

        ComPtr<IAudioFile2> reader = CreateNct<IAudioFile2>(CLSID_AudioFile2);
        ASSERT_EQ(reader->OpenFile(Bstr(Wide(path).c_str()), FORMAT_DEFAULT, OPEN_READ), S_OK);
        LONG rate = 0, channels = 0, frames = 0;
        reader->get_ArrayFrequency(&rate);
        reader->get_nChannels(&channels);
        reader->get_nSamples(&frames);
        EXPECT_EQ(rate, kRate);
        EXPECT_EQ(channels, 2);
        // A WAV file has to give its exact length back. The compressed ones may be off by up to
        // 2048 frames.
        const long slack = kind.fileType == FORMAT_WAV ? 0 : 2048;
        EXPECT_NEAR(frames, 2 * kRate, slack);
        size_t samples = 0;
        for (;;) {
            Variant block;
            ASSERT_EQ(reader->ReadFile(kRate * 2, &block), S_OK);
            const size_t count = block.Samples().size();
            // The end of the sound is a successful read with an empty block, not an error code.
            if (count == 0)
                break;
            samples += count;
        }
        EXPECT_EQ(reader->CloseFile(), S_OK);
        // The blocks count samples of both channels, so half of them is the number of frames.
        EXPECT_NEAR(static_cast<double>(samples) / 2, 2.0 * kRate, slack);
    }
}

TEST(NctAudioFileCom, AFailureSetsLastErrorNumAndTheErrorTextUntilACallSucceeds)
{
    ComApartment apartment;
    testsupport::TempFolder folder;
    ComPtr<IAudioFile2> file = CreateNct<IAudioFile2>(CLSID_AudioFile2);
    ASSERT_TRUE(file);

    EXPECT_TRUE(FAILED(file->CreateFile(Bstr(Wide(folder / "x.vox").c_str()), FORMAT_VOX)));
    EXPECT_EQ(LastError(*file.Get()), NCTERR_FORMATNOTSUPPORT);
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's current error object and clears it, so it is fetched
    // before another failing call can replace it.
    ASSERT_EQ(GetErrorInfo(0, info.Put()), S_OK);
    Bstr description;
    info->GetDescription(&description);
    EXPECT_GT(SysStringLen(description), 0u);

    const CString empty = folder / "empty.mp3";
    // The file exists but holds no bytes, so opening it fails for its content and not for its
    // path.
    ASSERT_TRUE(testsupport::WriteFileBytes(empty, ""));
    EXPECT_TRUE(FAILED(file->OpenFile(Bstr(Wide(empty).c_str()), FORMAT_DEFAULT, OPEN_READ)));
    EXPECT_NE(LastError(*file.Get()), NCTERR_NONE);

    // A successful call on the same object resets the error number that the failed open left.
    EXPECT_EQ(file->SetFormatPCM(kRate, 2, 16), S_OK);
    EXPECT_EQ(LastError(*file.Get()), NCTERR_NONE);
}

TEST(NctAudioFileCom, DispatchCallersReachTheSameMembersByName)
{
    ComApartment apartment;
    ComPtr<IAudioFile2> file = CreateNct<IAudioFile2>(CLSID_AudioFile2);
    ASSERT_TRUE(file);
    file->SetFormatMP3(kRate, 128, 2);
    struct Member
    {
        const wchar_t* name;
        VARTYPE type;
    };
    for (const Member& member : {Member{L"FormatString", VT_BSTR}, Member{L"LastErrorNum", VT_I4}}) {
        SCOPED_TRACE(member.type);
        DISPID id = 0;
        // GetIDsOfNames takes its names as non-const strings, although they are input.
        LPOLESTR name = const_cast<LPOLESTR>(member.name);
        ASSERT_EQ(file->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id), S_OK);
        DISPPARAMS none{};
        Variant result;
        ASSERT_EQ(
            file->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr),
            S_OK);
        EXPECT_EQ(V_VT(&result.Get()), member.type);
    }
    Variant text;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(L"FormatString");
    file->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_USER_DEFAULT, &id);
    DISPPARAMS none{};
    file->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &text, nullptr, nullptr);
    // Position 0 means that the text begins with these words. A text without them would give npos.
    EXPECT_EQ(std::wstring(V_BSTR(&text.Get())).find(L"MPEG Layer-3"), 0u);
}

TEST(NctAudioFileCom, MpegThroughTheProgramsAcmCodecOnceItIsAddedToTheProcess)
{
    ComApartment apartment;
    testsupport::TempFolder folder;
    ComPtr<IAudioFile2> file = CreateNct<IAudioFile2>(CLSID_AudioFile2);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->put_Mp3EncoderType(MP3ENCODER_ACM_DRIVER_IN), S_OK);
    // Starts as true, so the false expected below has to come from the call.
    VARIANT_BOOL accepted = VARIANT_TRUE;
    file->IsFormatMpegAvailable(kRate, 128, 2, &accepted);
    EXPECT_EQ(accepted, VARIANT_FALSE);

    // The same question is asked again once the codec is there. The answer must change to yes
    // without a new file object, so availability can't be remembered from the first call.
    AcmTestDriver codec;
    ASSERT_NE(codec.driver, nullptr);
    file->IsFormatMpegAvailable(kRate, 128, 2, &accepted);
    EXPECT_EQ(accepted, VARIANT_TRUE);
    file->SetFormatMP3(kRate, 128, 2);
    const CString path = folder / "acm.mp3";
    WriteTone(*file.Get(), path, FORMAT_DEFAULT);
    auto probe = audiocheck::Probe(path);
    EXPECT_EQ(probe["codec_name"], "mp3");
    // The 128 asked for is in kilobits a second, while ffprobe reports bits.
    EXPECT_EQ(probe["bit_rate"], "128000");
    EXPECT_NEAR(std::atof(probe["duration"].c_str()), 2.0, 0.06);
}
