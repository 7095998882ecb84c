// The audio conversion run of the conversion page: the destination format is
// set up on the destination file object, then every entry is read in blocks
// of one second through the source file object, optionally passed through
// the transform's reverb, and written through the destination file object.
// It runs on the user-interface thread and lets messages through after every
// block; Cancel (the button pressed again) ends it after the current block.
// The page is the view: rows, progress, controls and questions.
#pragma once

#include "AudioConvertEntry.h"

#include <NctAudio.h>

#include <vector>

// Destination format index.
enum AudioConvertFormat : int {
    AUDIO_CONVERT_MP2 = 0,
    AUDIO_CONVERT_MP3 = 1,
    AUDIO_CONVERT_OGG = 2,
    AUDIO_CONVERT_WAV = 3,
    AUDIO_CONVERT_WMA = 4,
    AUDIO_CONVERT_AAC = 5,
};

// ".mp2", ".mp3", ".ogg", ".wav", ".wma", ".m4a" by format index.
LPCSTR AudioConvertExtension(int nFormat);

// What the page reads from its controls when Convert is pressed.
struct AudioConvertRequest
{
    int format = AUDIO_CONVERT_MP3;
    // Selected row of the channels list + 1.
    int channels = 2;
    int frequency = 44100;
    // Item data of the selected rows (0 without a selection).
    int bitrate = 0;
    int minimumBitrate = 0;
    int maximumBitrate = 0;
    // Item data of the selected row of the WMA profile list.
    int wmaProfile = 1;
    bool deleteSource = false;
    bool saveToSource = false;
    CString destinationFolder;
    bool reverb = false;
};

// Row images of the source list.
enum AudioConvertRowImage : int {
    AUDIO_CONVERT_ROW_WAITING = 0,
    AUDIO_CONVERT_ROW_CONVERTED = 1,
    AUDIO_CONVERT_ROW_FAILED = 2,
};

class IAudioConvertRunView
{
public:
    virtual void SetRowImage(int nRow, int nImage) = 0;
    // Only this row selected, focused and scrolled into view.
    virtual void ShowCurrentRow(int nRow) = 0;
    virtual void SetProgress(int nPercent, const CString& text) = 0;
    // Running: the button shows "Stop" and the format, list and folder
    // controls are disabled; idle: "Start" and all enabled again.
    virtual void SetRunning(bool bRunning) = 0;
    // A message box with a string; the answer.
    virtual int ShowMessage(UINT nStringId, UINT nType) = 0;
    // Lets the pending messages through.
    virtual void PumpMessages() = 0;

protected:
    ~IAudioConvertRunView() = default;
};

class CAudioConvertRun
{
public:
    CAudioConvertRun(IAudioConvertRunView& view, IAudioFile2* pSource, IAudioFile2* pDestination,
                     IAudioTransform2* pTransform);

    // The Convert button: while a run is active only sets the cancel flag;
    // else sets the format up and converts the entries in list order.
    void OnConvert(const AudioConvertRequest& request, std::vector<AudioConvertEntry>& entries);
    // S_OK after a complete copy or a cancel during it; E_FAIL when source or
    // destination cannot be used or a cancel came first; a COM error's HRESULT.
    HRESULT ConvertFile(const AudioConvertEntry& entry, const CString& destination);
    bool IsRunning() const { return m_bRunning; }
    void Cancel() { m_bCancel = true; }

private:
    // The destination format on the destination file object; false ends the command.
    bool SetUpFormat(const AudioConvertRequest& request);
    void ConvertEntry(int nRow, const AudioConvertEntry& entry, const AudioConvertRequest& request);
    // Exists, is not empty and opens through the source file object with samples.
    bool IsReadableOutput(const CString& path);

    IAudioConvertRunView& m_view;
    IAudioFile2* m_pSource;
    IAudioFile2* m_pDestination;
    IAudioTransform2* m_pTransform;
    // This run converts; other pages' runs do not count.
    bool m_bRunning = false;
    bool m_bCancel = false;
    bool m_bReverb = false;
    // The missing-encoder message is shown once in a run.
    bool m_bEncoderWarned = false;
};
