// Records a stream's audio into files: one per title with some seconds of
// the neighbouring titles around each title change, or one per number of
// seconds or kilobytes; or only the title that plays. It works on whole
// audio units (MP3 frames, PCM blocks) in stream order and reports what it
// does through its events. One thread drives it.
#pragma once

#include "RecordingFile.h"
#include "StreamTitle.h"
#include "TitleRules.h"

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

struct AudioUnit
{
    std::string bytes;
    long long samples = 0;  // sample frames the unit lasts
};

struct RecorderSettings
{
    std::string folder;
    std::string pattern = "%1 - %2";
    std::string defaultName;
    LONG splitMode = 0;   // HTTPRADIO_SPLIT_BY_*
    LONG splitValue = 0;  // seconds or kilobytes
    LONG precedingSeconds = 0;
    LONG succeedingSeconds = 0;
    bool keepTempCopies = false;
    CTitleRules rules;
};

class IRecorderEvents
{
public:
    virtual void OnFileOpened(const std::string& path) = 0;
    virtual void OnFileStored(const std::string& path) = 0;
    // The title that plays is not recorded (ignore list, title filter).
    virtual void OnTitleSkipped() = 0;
    // The recording ended (switched off, its title over, a file error or the stream's end).
    virtual void OnRecordingStopped() = 0;
    virtual void OnFileError(DWORD error, bool titleOnly) = 0;

protected:
    ~IRecorderEvents() = default;
};

class CStreamRecorder
{
public:
    // The seconds around a title change are kept within this.
    static const LONG kMaxOverlapSeconds = 600;

    explicit CStreamRecorder(IRecorderEvents& events) : m_events(events) {}
    ~CStreamRecorder();
    CStreamRecorder(const CStreamRecorder&) = delete;
    CStreamRecorder& operator=(const CStreamRecorder&) = delete;

    // Before the first unit.
    void SetFormat(const RecordingFormat& format) { m_format = format; }
    // Taken for the files opened from now on.
    void SetSettings(const RecorderSettings& settings);
    // Whether the stream is going to name its first title. Until it does, a
    // recording by title holds its audio and opens no file: the first
    // title's file starts with the seconds kept before it. When it turns out
    // that no title comes (or the stream ends first), the held audio goes
    // into a file of the default name.
    void ExpectTitle(bool expected);
    // The title changes before the next unit.
    void SetTitle(const std::string& title, const TitleFields& fields);
    void AddUnit(const AudioUnit& unit);
    // On with titleOnly records the title that plays and stops at its end;
    // on without it records every title; off stops.
    void Switch(bool on, bool titleOnly);
    // The stream ended: every file is stored and a recording stops.
    void Finish();

    bool IsRecording() const { return m_recording; }
    bool IsTitleOnly() const { return m_recording && m_titleOnly; }

private:
    struct Track
    {
        CRecordingFile file;
        long long samples = 0;
        long long samplesLeft = 0;  // of a finishing track
    };

    enum class Seed { None, History, TempCopy, Held };

    long long SecondsToSamples(LONG seconds) const;
    bool SplitsByTitle() const;
    // A track for the current title opens with the next unit, so that no
    // file stays empty; it starts with the units before the title change
    // (the history) or with the temporary copy of the title.
    void OpenTrackLater(Seed seed)
    {
        m_pendingSeed = seed;
        m_openPending = true;
    }
    void OpenTrack(Seed seed);
    // The file of a recording that begins without a title change: from the
    // title's start when there is a temporary copy.
    void BeginTrack();
    // No title comes: the held audio starts the file.
    void ReleaseHeld();
    DWORD CreateFile(CRecordingFile& file);
    DWORD WriteToTrack(Track& track, const AudioUnit& unit);
    void StoreTrack(std::unique_ptr<Track>& track);
    void FinishTrack();
    void RestartTempCopy();
    void FailFile(DWORD error);
    void StopRecording();
    void CheckSplit();

    IRecorderEvents& m_events;
    RecordingFormat m_format;
    RecorderSettings m_settings;
    std::string m_title;
    TitleFields m_fields;
    std::deque<AudioUnit> m_history;
    long long m_historySamples = 0;
    bool m_awaitingTitle = false;
    bool m_holding = false;
    std::deque<AudioUnit> m_held;
    bool m_openPending = false;
    Seed m_pendingSeed = Seed::None;
    std::unique_ptr<Track> m_current;
    std::unique_ptr<Track> m_finishing;
    std::unique_ptr<CTempCopy> m_temp;
    long long m_tempSamples = 0;
    bool m_recording = false;
    bool m_titleOnly = false;
};
