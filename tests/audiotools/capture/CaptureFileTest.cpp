// The output file on the file object: the calls of each format, the
// messages of a failed creation, failed writes and a failed close.
#include "FakeCaptureObjects.h"

#include <CaptureFile.h>
#include <AudioToolsResource.h>
#include <CaptureFormatTable.h>

#include <gtest/gtest.h>

using Log = std::vector<std::string>;

TEST(CaptureFile, EachFormatIsSetUpThenCreated)
{
    // The expected calls in their exact order. Only the menu choice, the MP3 and the Ogg setup
    // come before WmaFormatEnabled; WMA is switched on first and then gets its profile. The last
    // number in CreateFile is the file type. The rates and channel counts in the setup calls
    // aren't set here, so they come from the request's defaults; only the bitrate of 192 is given.
    const struct
    {
        int format;
        bool menu;
        Log calls;
    } cases[] = {
        {kCaptureWav, false, {"WmaFormatEnabled=false", "CreateFile(C:\\r\\a.wav,0)"}},
        {kCaptureWav, true, {"SetFormatFromMenu", "WmaFormatEnabled=false", "CreateFile(C:\\r\\a.wav,0)"}},
        {kCaptureMp3, false, {"SetFormatMP3(44100,192,2)", "WmaFormatEnabled=false", "CreateFile(C:\\r\\a.wav,2)"}},
        {kCaptureOgg,
         false,
         {"SetFormatOggVorbis(44100,2,192,0,0,-1)", "WmaFormatEnabled=false", "CreateFile(C:\\r\\a.wav,6)"}},
        {kCaptureWma, false, {"WmaFormatEnabled=true", "SetFormatWMA(24)", "CreateFile(C:\\r\\a.wav,11)"}},
    };
    for (const auto& c : cases) {
        FakeFile file;
        // One channel at 22050 differs from the 44100 and 2 of the setup calls, so the result can
        // match only if it is read back from the file object.
        file.arrayChannels = 1;
        file.arrayFrequency = 22050;
        CaptureFileRequest request;
        request.strPath = "C:\\r\\a.wav";
        request.nFormat = c.format;
        request.nBitrate = 192;
        request.bChooseWavFormat = c.menu;
        const CaptureFileResult result = CreateCaptureFile(file, request);
        EXPECT_EQ(file.log, c.calls) << c.format;
        EXPECT_TRUE(result.bCreated) << c.format;
        EXPECT_EQ(result.nChannels, 1);
        EXPECT_EQ(result.nFrequency, 22050);
    }
}

TEST(CaptureFile, AFailedCreationNamesTheMissingCodecOrTheFile)
{
    // The failing name is the bare method name, without the arguments that appear in the log. Only
    // the driver error gives the codec message; another code, or 0, blames the file.
    const struct
    {
        const char* failing;
        LONG error;
        UINT message;
    } cases[] = {
        {"CreateFile", NCTERR_ACMDRIVER, IDS_AUDIO_NO_CODEC},
        {"SetFormatMP3", NCTERR_ACMDRIVER, IDS_AUDIO_NO_CODEC},
        {"CreateFile", NCTERR_FORMATNOTSUPPORT, IDS_AUDIO_FILE_NOT_ACCESSIBLE},
        {"CreateFile", 0, IDS_AUDIO_FILE_NOT_ACCESSIBLE},
    };
    for (const auto& c : cases) {
        FakeFile file;
        file.failures[c.failing] = c.error;
        // The format stays at its default, and the SetFormatMP3 row can fail only because that
        // default is set up through this call.
        CaptureFileRequest request;
        request.strPath = "C:\\r\\a.mp3";
        const CaptureFileResult result = CreateCaptureFile(file, request);
        EXPECT_FALSE(result.bCreated) << c.failing << " " << c.error;
        EXPECT_EQ(result.nMessageId, c.message) << c.failing << " " << c.error;
    }
}

TEST(CaptureFile, AnErrorReportedAfterCreationEndsTheStartSilently)
{
    FakeFile file;
    // CreateFile itself returns S_OK here and only the last error is set. The same code after a
    // refused call gives the file message, while here the message id must stay 0.
    file.errorsAfter["CreateFile"] = NCTERR_FORMATNOTSUPPORT;
    const CaptureFileResult result = CreateCaptureFile(file, CaptureFileRequest{});
    EXPECT_FALSE(result.bCreated);
    EXPECT_EQ(result.nMessageId, 0u);
}

TEST(CaptureFile, AWriteFailsWhenTheCallFailsOrTheObjectReportsAnError)
{
    VARIANT samples;
    VariantInit(&samples);
    FakeFile good;
    EXPECT_TRUE(WriteCaptureBlock(good, &samples));
    FakeFile refused;
    refused.failures["WriteFile"] = -1;
    EXPECT_FALSE(WriteCaptureBlock(refused, &samples));
    // The call succeeds but leaves -1 as the last error, so checking the HRESULT alone would take
    // this block as written.
    FakeFile reported;
    reported.errorsAfter["WriteFile"] = -1;
    EXPECT_FALSE(WriteCaptureBlock(reported, &samples));
}

TEST(CaptureFile, AFailedCloseCountsAsClosed)
{
    FakeFile file;
    file.failures["CloseFile"] = -1;
    CloseCaptureFile(file);
    // A single entry shows that the close isn't tried again after its failure.
    EXPECT_EQ(file.log, Log{"CloseFile"});
}
