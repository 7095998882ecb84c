// The conversion run with the registered NCT file and transform objects, a
// view that records what the run shows, and an application that answers as
// the host of the audio tools with the encoder flags a test sets.
#pragma once

#include <AudioConvertRun.h>
#include <AudioToolsHost.h>

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <wrl/client.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

class ConvertRunTestApp : public CWinApp, public IAudioToolsHost
{
public:
    ConvertRunTestApp() : CWinApp("Bravik Conversion Run Test") {}

    bool HasAcmMp3Codec() const override { return acmMp3Codec; }
    bool HasLameEncoder() const override { return lameEncoder; }
    CKorBusyClaims& ConvertBusyClaims() override { return convertBusy; }
    COLORREF GetControlBackColour() const override { return RGB(255, 255, 255); }
    void ShowTaskPaneBottomPicture(UINT) override {}

    bool acmMp3Codec = false;
    bool lameEncoder = true;
    CKorBusyClaims convertBusy;
};

extern ConvertRunTestApp theApp;

struct RecordedMessage
{
    UINT id;
    UINT type;
};

class RecordingRunView : public IAudioConvertRunView
{
public:
    void SetRowImage(int nRow, int nImage) override { rowImages[nRow] = nImage; }
    void ShowCurrentRow(int nRow) override { currentRows.push_back(nRow); }
    void SetProgress(int nPercent, const CString& text) override
    {
        percents.push_back(nPercent);
        texts.push_back(text.GetString());
    }
    void SetRunning(bool bRunning) override { running.push_back(bRunning); }
    int ShowMessage(UINT nStringId, UINT nType) override;
    void PumpMessages() override
    {
        if (onPump)
            onPump();
    }

    std::map<int, int> rowImages;
    std::vector<int> currentRows;
    std::vector<int> percents;
    std::vector<std::string> texts;
    std::vector<bool> running;
    std::vector<RecordedMessage> messages;
    std::deque<int> answers;
    std::function<void()> onPump;
};

class ConvertRunTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A 16-bit WAV of a ramp, in the test's folder (sub-folders are made).
    CString MakeWave(LPCSTR name, unsigned channels, unsigned rate, double seconds);
    // An MP3 of a 440 Hz tone made by the native ffmpeg; with an ID3v1 block
    // (128 bytes) at its end when asked.
    CString MakeMp3(LPCSTR name, double seconds, bool id3v1);
    // An entry as the page makes it: the path and the file's last 128 bytes.
    static AudioConvertEntry EntryOf(const CString& path);
    // A request for the format into the test's "out" folder.
    AudioConvertRequest RequestFor(int format) const;

    struct Com
    {
        Com() { ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
        ~Com() { ::CoUninitialize(); }
    } com;
    testsupport::TempFolder folder;
    Microsoft::WRL::ComPtr<IAudioFile2> source;
    Microsoft::WRL::ComPtr<IAudioFile2> destination;
    Microsoft::WRL::ComPtr<IAudioTransform2> transform;
    RecordingRunView view;
};

// What ffprobe says of an audio file: "codec_name", "sample_rate",
// "channels", "bit_rate" of its first audio stream and "duration".
std::map<std::string, std::string> ProbeAudio(LPCSTR path);
double ProbeSeconds(LPCSTR path);
