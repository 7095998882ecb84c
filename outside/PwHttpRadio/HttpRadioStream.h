// One run of the radio source's stream on the filter's thread: connects to
// the station (following redirections), reads the answer and the audio with
// its in-stream titles, hands the audio to the output pin and the recorder,
// and reports every step through the event callback. Ends when the stream
// ends, fails or the stop event is set; its last event is "stopped".
#pragma once

#include "HttpRadioShared.h"
#include "IcyProtocol.h"
#include "MpegAudioFrame.h"
#include "WaveStreamParser.h"

#include <memory>
#include <string>

class CHttpRadioOutputPin;
class CStreamSocket;

class CHttpRadioStream : private IRecorderEvents
{
public:
    CHttpRadioStream(HttpRadioConfig& config, CHttpRadioEventSink& events, HttpRadioState& state,
                     CHttpRadioOutputPin& pin, HANDLE ready, HANDLE stop, HANDLE command);
    ~CHttpRadioStream();
    CHttpRadioStream(const CHttpRadioStream&) = delete;
    CHttpRadioStream& operator=(const CHttpRadioStream&) = delete;

    void Run();

private:
    enum class Kind { Mpeg, Wave };

    // The outcome of a step: 0 to go on, kStopped for a stop, else the error event.
    static const DWORD kStopped = 1;

    DWORD Open(CStreamSocket& socket, IcyAnswer& answer, std::string& body);
    DWORD ReadAnswer(CStreamSocket& socket, IcyAnswer& answer, std::string& body);
    DWORD Stream(CStreamSocket& socket, const IcyAnswer& answer, const std::string& body);
    // Feeds what waits in the socket without waiting for more; lastData
    // becomes now when there was some.
    DWORD ReadGathered(CStreamSocket& socket, DWORD& lastData);
    DWORD Feed(const std::string& bytes);
    DWORD FeedAudio(const std::string& bytes);
    void OnConnected();
    void OnMetadata(const std::string& metadata);
    void ApplyTitle(const std::string& title);
    // Takes changed settings and, once connected, the last recording switch.
    void TakeCommands();
    void UpdateRecordingState();
    DWORD Remaining(DWORD deadline) const;

    // A record of the event with the station and the current title filled in.
    ContentInfoFields& NewRecord(DWORD code);
    void SendRecord() { m_events.Send(*m_record); }
    void Send(DWORD code);

    void OnFileOpened(const std::string& path) override;
    void OnFileStored(const std::string& path) override;
    void OnTitleSkipped() override;
    void OnRecordingStopped() override;
    void OnFileError(DWORD error, bool titleOnly) override;

    HttpRadioConfig& m_config;
    CHttpRadioEventSink& m_events;
    HttpRadioState& m_state;
    CHttpRadioOutputPin& m_pin;
    HANDLE m_ready;
    HANDLE m_stop;
    HANDLE m_command;

    DWORD m_deadline = 0;
    DWORD m_stallMs = 0;
    Kind m_kind = Kind::Mpeg;
    std::unique_ptr<CIcyDemuxer> m_demuxer;
    CMpegFrameSplitter m_mpeg;
    CWaveStreamParser m_wave;
    CStreamRecorder m_recorder;
    long m_recorderVersion = -1;
    std::string m_titlePattern;

    bool m_connected = false;
    std::string m_stationName;
    std::string m_genre;
    std::string m_contentType;
    std::string m_bitrateText;
    LONG m_bitrate = 0;
    LONG m_channels = 0;
    LONG m_sampleRate = 0;

    bool m_haveTitle = false;
    std::string m_title;
    TitleFields m_fields;
    std::string m_metaText;
    bool m_titlePending = false;
    std::string m_pendingTitle;

    std::unique_ptr<ContentInfoFields> m_record;
};
