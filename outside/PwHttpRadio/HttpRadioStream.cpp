// Winsock before windows.h.
#include "StreamSocket.h"

#include "HttpRadioStream.h"

#include "HttpRadioOutputPin.h"
#include "ReadGathering.h"

#include <mmreg.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

// With the first request this allows six connections.
const int kMaxRedirections = 5;
// Checked between reads, so the collected bytes may pass it by one read.
const size_t kMaxAnswerHead = 65536;
// Bytes without an audio frame after which a stream counts as damaged.
const size_t kMaxSkippedBytes = 65536;
// A longer interval, above 1048576 bytes, is treated as if the stream had no metadata.
const size_t kMaxMetaInterval = 1 << 20;

// {00000055-0000-0010-8000-00AA00389B71}
const GUID kSubtypeMp3 = {WAVE_FORMAT_MPEGLAYER3, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};

std::string Lower(std::string text)
{
    // The unsigned char parameter matters: tolower is undefined for the negative values that a
    // plain char can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The width counts the terminator and must not be zero. A slot of 4 turns "Radio" into "Rad".
void CopyText(char* slot, size_t width, const std::string& text)
{
    const size_t length = std::min(text.size(), width - 1);
    std::memcpy(slot, text.data(), length);
    slot[length] = '\0';
}

// Writes behind the slot's leading bytes and leaves those as they are; NewRecord has zeroed them.
void CopyInnerText(BYTE* slot, size_t width, const std::string& text)
{
    CopyText(reinterpret_cast<char*>(slot + ContentInfoFields::kSlotTextOffset),
             width - ContentInfoFields::kSlotTextOffset, text);
}

// The empty string is in the list, so an answer without a content type is tried as MPEG audio.
bool IsMpegType(const std::string& type)
{
    static const char* const kTypes[] = {
        "", "audio/mpeg", "audio/mp3", "audio/mpeg3", "audio/x-mpeg", "audio/x-mp3", "audio/mpg"};
    return std::find_if(std::begin(kTypes), std::end(kTypes), [&](const char* t) { return type == t; }) !=
           std::end(kTypes);
}

bool IsWaveType(const std::string& type)
{
    return type == "audio/wav" || type == "audio/x-wav" || type == "audio/wave" || type == "audio/vnd.wave";
}

// The order decides: 404 is "not available" whatever its reason says, while 403 with the reason
// "Server Full" counts as full. Redirections that cannot be followed end up here as well.
DWORD StatusError(const IcyAnswer& answer)
{
    if (answer.status == 404)
        return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE;
    if (answer.status == 503 ||
        (answer.status >= 400 && answer.status < 500 && Lower(answer.reason).find("full") != std::string::npos))
        return RADIO_ERROR_SERVER_FULL;
    return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2;
}

DWORD ConnectError(CStreamSocket::Result result)
{
    switch (result) {
    case CStreamSocket::Result::Timeout:
        return RADIO_ERROR_CONNECTION_TIMEOUT;
    case CStreamSocket::Result::Refused:
        return RADIO_ERROR_STATION_NOT_AVAILABLE;
    default:
        return RADIO_ERROR_CONNECTION_BROKEN;
    }
}

}  // namespace

// The config, events, state and pin are references and the handles are borrowed, so they must
// outlive this object. The recorder gets this object to report its files and skipped titles to.
CHttpRadioStream::CHttpRadioStream(HttpRadioConfig& config, CHttpRadioEventSink& events, HttpRadioState& state,
                                   CHttpRadioOutputPin& pin, HANDLE ready, HANDLE stop, HANDLE command)
    : m_config(config),
      m_events(events),
      m_state(state),
      m_pin(pin),
      m_ready(ready),
      m_stop(stop),
      m_command(command),
      m_recorder(*this),
      m_record(std::make_unique<ContentInfoFields>())
{
}

CHttpRadioStream::~CHttpRadioStream() = default;

// Carries one stream from its start to its end on the calling thread. Open and Stream return 0,
// the event code to send, or kStopped, which is not sent.
void CHttpRadioStream::Run()
{
    Send(RADIO_EVENT_INITIALIZING);
    TakeCommands();
    DWORD result = 0;
    {
        CStreamSocket socket(m_stop, m_command);
        IcyAnswer answer;
        std::string body;
        result = Open(socket, answer, body);
        if (result == 0)
            result = Stream(socket, answer, body);
    }
    m_connected = false;
    m_state.connected = false;
    if (result != kStopped)
        Send(result);
    // Comes after the socket's scope has ended and before the stopped event, so that events from
    // finishing a recording still precede that one.
    m_recorder.Finish();
    UpdateRecordingState();
    // A start from now on begins a new stream.
    m_state.started = false;
    Send(RADIO_EVENT_STOPPED);
}

// The signed difference keeps this right when the tick count wraps: with the deadline at 0x10 and
// now at 0xFFFFFFF0, 32 ms remain. A deadline that has passed gives 0. It holds for spans below
// 2^31 ms.
DWORD CHttpRadioStream::Remaining(DWORD deadline) const
{
    const DWORD now = GetTickCount();
    return static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
}

// Connects, sends the request and follows redirections until an answer has a 2xx status. One
// deadline covers all of that and also the wait for the first audio in Stream: of 15000 ms,
// redirections that take 9000 leave 6000.
DWORD CHttpRadioStream::Open(CStreamSocket& socket, IcyAnswer& answer, std::string& body)
{
    HttpUrl url;
    std::string clientName;
    {
        // The settings are copied, so the lock is not held during network calls and later changes
        // of them do not touch this stream.
        CAutoLock lock(m_config.lock);
        if (!ParseHttpUrl(m_config.url, url))
            return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE;
        clientName = m_config.clientName;
        m_deadline = GetTickCount() + m_config.connectMs;
        m_stallMs = m_config.stallMs;
    }
    for (int redirection = 0; redirection <= kMaxRedirections; ++redirection) {
        CStreamSocket::Result result = socket.Connect(url.host, url.port, Remaining(m_deadline));
        if (result == CStreamSocket::Result::Stopped)
            return kStopped;
        if (result != CStreamSocket::Result::Ok)
            return ConnectError(result);
        result = socket.Send(BuildIcyRequest(url, clientName), Remaining(m_deadline));
        if (result == CStreamSocket::Result::Stopped)
            return kStopped;
        if (result != CStreamSocket::Result::Ok)
            return result == CStreamSocket::Result::Timeout ? RADIO_ERROR_CONNECTION_TIMEOUT
                                                            : RADIO_ERROR_STATION_NOT_AVAILABLE_2;
        const DWORD error = ReadAnswer(socket, answer, body);
        if (error != 0)
            return error;
        if (answer.status >= 200 && answer.status < 300)
            return 0;
        HttpUrl next;
        // The location is resolved against the URL just requested, so url is replaced only
        // afterwards. A status below 200 is an error here too.
        if (answer.status < 300 || answer.status >= 400 || !ResolveLocation(url, answer.Header("location"), next))
            return StatusError(answer);
        socket.Close();
        url = next;
    }
    return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2;
}

// Collects bytes until the head of the answer is complete. What follows the head is already stream
// data and goes back in body: 500 bytes with a head of 300 leave 200. Losing them would shift the
// count of bytes between metadata blocks.
DWORD CHttpRadioStream::ReadAnswer(CStreamSocket& socket, IcyAnswer& answer, std::string& body)
{
    std::string bytes;
    for (;;) {
        const size_t end = FindIcyAnswerEnd(bytes);
        if (end != 0) {
            if (!ParseIcyAnswer(bytes.substr(0, end), answer))
                return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2;
            body = bytes.substr(end);
            return 0;
        }
        if (bytes.size() > kMaxAnswerHead)
            return RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2;
        switch (socket.Receive(bytes, Remaining(m_deadline))) {
        // A command only interrupts the wait. The settings stay in the config, and Stream takes
        // them before its first read.
        case CStreamSocket::Result::Ok:
        case CStreamSocket::Result::Command:
            break;
        case CStreamSocket::Result::Stopped:
            return kStopped;
        case CStreamSocket::Result::Timeout:
            return RADIO_ERROR_CONNECTION_TIMEOUT;
        default:
            // Tells a server that sent nothing from one that broke off within its head.
            return bytes.empty() ? RADIO_ERROR_STATION_NOT_AVAILABLE_2 : RADIO_ERROR_DISCONNECTED;
        }
    }
}

// Picks the parser by content type, then reads and feeds data until a stop, a failure or a
// timeout. It returns only with a reason to end.
DWORD CHttpRadioStream::Stream(CStreamSocket& socket, const IcyAnswer& answer, const std::string& body)
{
    // "Audio/MPEG ; charset=x" becomes "audio/mpeg". Without a semicolon the whole text stays, and
    // a text of blanks becomes empty, because npos + 1 is 0.
    std::string type = Lower(answer.Header("content-type"));
    type = type.substr(0, type.find(';'));
    type.erase(type.find_last_not_of(' ') + 1);
    if (IsMpegType(type))
        m_kind = Kind::Mpeg;
    else if (IsWaveType(type))
        m_kind = Kind::Wave;
    else
        return RADIO_ERROR_UNSUPPORTED_FORMAT;

    const std::string interval = answer.Header("icy-metaint");
    // A missing or unreadable header gives 0, and the stream then counts as having no titles.
    const long metaInterval = std::strtol(interval.c_str(), nullptr, 10);
    const bool titled = metaInterval > 0 && static_cast<size_t>(metaInterval) <= kMaxMetaInterval;
    m_demuxer = std::make_unique<CIcyDemuxer>(titled ? static_cast<size_t>(metaInterval) : 0);
    // Titles come in the metadata blocks.
    m_recorder.ExpectTitle(titled);
    m_stationName = answer.Header("icy-name");
    m_genre = answer.Header("icy-genre");
    m_contentType = type.empty() ? "audio/mpeg" : type;
    m_bitrateText = answer.Header("icy-br");
    m_bitrate = std::strtol(m_bitrateText.c_str(), nullptr, 10);

    DWORD lastData = GetTickCount();
    DWORD readMs = 0;
    // These bytes came with the head and have to be fed before anything newly received.
    if (!body.empty()) {
        const DWORD error = Feed(body);
        if (error != 0)
            return error;
    }
    for (;;) {
        TakeCommands();
        // Until the first audio the connect deadline holds, so data without audio does not extend
        // it. Afterwards the stall time runs from the last data, not from the last wake-up: with
        // 15000 ms, a command after 10000 leaves 5000.
        const DWORD timeout = m_connected ? Remaining(lastData + m_stallMs) : Remaining(m_deadline);
        std::string data;
        switch (socket.Receive(data, timeout)) {
        case CStreamSocket::Result::Ok: {
            // The time since the previous data. Adding it to lastData sets that to the present
            // with a single look at the clock.
            readMs = GetTickCount() - lastData;
            lastData += readMs;
            const DWORD error = Feed(data);
            if (error != 0)
                return error;
            break;
        }
        case CStreamSocket::Result::Command:
            // Goes back to TakeCommands without the pause below, as nothing was read.
            continue;
        case CStreamSocket::Result::Stopped:
            return kStopped;
        case CStreamSocket::Result::Timeout:
            return m_connected ? RADIO_EVENT_DISCONNECTED : RADIO_ERROR_CONNECTION_TIMEOUT;
        default:
            return m_connected ? RADIO_EVENT_DISCONNECTED : RADIO_ERROR_STATION_NOT_AVAILABLE_2;
        }
        // The pause lets data collect, so that the next read fetches more at once. The third
        // argument tells that this read was full and more may be waiting.
        const DWORD gather = GatherMsAfterRead(data.size(), readMs, data.size() >= CStreamSocket::kReadBytes,
                                               m_pin.IsDelivering());
        const CStreamSocket::Result paused = socket.Pause(gather);
        // After a command the loop goes on to TakeCommands, so audio that had arrived before a
        // recording switch is still handled under the old setting.
        if (paused == CStreamSocket::Result::Stopped || paused == CStreamSocket::Result::Command) {
            // What gathered before a stop or a command belongs to the stream before it.
            const DWORD error = ReadGathered(socket, lastData);
            if (error != 0)
                return error;
            if (paused == CStreamSocket::Result::Stopped)
                return kStopped;
        }
    }
}

// Reads without waiting what has already arrived. A read below kReadBytes has emptied the socket
// and ends the loop. Other results return 0 and are left to the caller's next step.
DWORD CHttpRadioStream::ReadGathered(CStreamSocket& socket, DWORD& lastData)
{
    for (;;) {
        std::string data;
        if (socket.Receive(data, 0) != CStreamSocket::Result::Ok)
            return 0;
        lastData = GetTickCount();
        const DWORD error = Feed(data);
        if (error != 0 || data.size() < CStreamSocket::kReadBytes)
            return error;
    }
}

DWORD CHttpRadioStream::Feed(const std::string& bytes)
{
    std::vector<CIcyDemuxer::Piece> pieces;
    m_demuxer->Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), pieces);
    // The pieces are handled in stream order, so a title takes effect between the audio before it
    // and the audio after it.
    for (const CIcyDemuxer::Piece& piece : pieces) {
        if (piece.metadata) {
            OnMetadata(piece.bytes);
            continue;
        }
        const DWORD error = FeedAudio(piece.bytes);
        if (error != 0)
            return error;
    }
    return 0;
}

DWORD CHttpRadioStream::FeedAudio(const std::string& bytes)
{
    std::vector<std::string> units;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    long long samplesPerUnit = 0;
    if (m_kind == Kind::Mpeg) {
        m_mpeg.Feed(data, bytes.size(), units);
        if (m_mpeg.SkippedBytes() > kMaxSkippedBytes)
            return RADIO_ERROR_STREAM_CORRUPT;
        // Until a frame is found there is no format to offer, so the stream does not count as
        // connected yet.
        if (!m_mpeg.Synchronised())
            return 0;
        // The pin's type is built for layer 3 only.
        if (m_mpeg.Format().layer != 3)
            return RADIO_ERROR_UNSUPPORTED_FORMAT;
        samplesPerUnit = m_mpeg.Format().samplesPerFrame;
    } else {
        m_wave.Feed(data, bytes.size(), units);
        if (m_wave.GetState() == CWaveStreamParser::State::Unsupported)
            return RADIO_ERROR_UNSUPPORTED_FORMAT;
        if (m_wave.GetState() != CWaveStreamParser::State::Data)
            return 0;
    }
    // The pin and the recorder need the format before they get the first unit.
    if (!m_connected)
        OnConnected();
    // The pin gets whole units in pieces as large as its buffers.
    std::string piece;
    for (std::string& unit : units) {
        AudioUnit audio;
        // An MPEG frame has a fixed number of samples. For PCM the size decides: 4608 bytes with a
        // block of 4 are 1152 samples. This must come before the move below, which empties the
        // unit.
        audio.samples = m_kind == Kind::Mpeg ? samplesPerUnit
                                             : static_cast<long long>(unit.size()) / m_wave.Format().nBlockAlign;
        audio.bytes = std::move(unit);
        // The recorder gets each unit singly, whether or not the pin delivers.
        m_recorder.AddUnit(audio);
        // Sends the piece before the next unit would overfill it. Of frames with 418 bytes, 39 fit
        // (16302) and the 40th starts a new piece. A single unit above the limit goes alone, and
        // the pin cuts it.
        if (!piece.empty() && piece.size() + audio.bytes.size() > CHttpRadioOutputPin::kBufferBytes) {
            m_pin.Push(piece);
            piece.clear();
        }
        piece += audio.bytes;
    }
    if (!piece.empty())
        m_pin.Push(piece);
    UpdateRecordingState();
    return 0;
}

// Describes the format to the pin and the recorder, then announces the connection. The type is set
// before the ready event, so whoever wakes on that finds the pin offering it.
void CHttpRadioStream::OnConnected()
{
    CMediaType type;
    type.majortype = MEDIATYPE_Audio;
    type.formattype = FORMAT_WaveFormatEx;
    RecordingFormat format;
    if (m_kind == Kind::Mpeg) {
        const MpegFrameHeader& header = m_mpeg.Format();
        MPEGLAYER3WAVEFORMAT mp3 = {};
        mp3.wfx.wFormatTag = WAVE_FORMAT_MPEGLAYER3;
        mp3.wfx.nChannels = static_cast<WORD>(header.channels);
        mp3.wfx.nSamplesPerSec = static_cast<DWORD>(header.sampleRate);
        // Kilobits per second to bytes per second: 128 gives 16000.
        mp3.wfx.nAvgBytesPerSec = static_cast<DWORD>(header.bitrateKbps) * 1000 / 8;
        mp3.wfx.nBlockAlign = 1;
        mp3.wfx.cbSize = MPEGLAYER3_WFX_EXTRA_BYTES;
        mp3.wID = MPEGLAYER3_ID_MPEG;
        mp3.fdwFlags = MPEGLAYER3_FLAG_PADDING_ISO;
        mp3.nBlockSize = static_cast<WORD>(header.frameBytes);
        mp3.nFramesPerBlock = 1;
        mp3.nCodecDelay = 1393;
        type.subtype = kSubtypeMp3;
        type.SetFormat(FORMAT_WaveFormatEx, &mp3, sizeof(mp3));
        format.sampleRate = header.sampleRate;
        m_channels = header.channels;
        m_sampleRate = header.sampleRate;
        // A bitrate named by the server takes precedence over that of the frame.
        if (m_bitrate <= 0)
            m_bitrate = header.bitrateKbps;
    } else {
        const WAVEFORMATEX& wave = m_wave.Format();
        type.subtype = MEDIASUBTYPE_PCM;
        type.bFixedSizeSamples = TRUE;
        type.lSampleSize = wave.nBlockAlign;
        type.SetFormat(FORMAT_WaveFormatEx, &wave, sizeof(wave));
        format.pcm = true;
        format.wave = wave;
        format.sampleRate = static_cast<int>(wave.nSamplesPerSec);
        m_channels = wave.nChannels;
        m_sampleRate = static_cast<LONG>(wave.nSamplesPerSec);
        // For 44100 Hz stereo with 16 bits, 176400 bytes per second give 1411.
        if (m_bitrate <= 0)
            m_bitrate = static_cast<LONG>(wave.nAvgBytesPerSec * 8 / 1000);
    }
    if (m_bitrateText.empty())
        m_bitrateText = std::to_string(m_bitrate);
    m_pin.SetStreamType(type);
    m_recorder.SetFormat(format);
    m_connected = true;
    m_state.connected = true;
    Send(RADIO_EVENT_CONNECTED);
    SetEvent(m_ready);
    // Now that m_connected is set, a recording switch made during the connect is taken here,
    // before the first unit reaches the recorder.
    TakeCommands();
    // A title that came before the first audio is applied only now, after the connected event and
    // with the recorder's format known.
    if (m_titlePending) {
        m_titlePending = false;
        ApplyTitle(m_pendingTitle);
    }
}

void CHttpRadioStream::OnMetadata(const std::string& metadata)
{
    // Tells a block without a title, which changes nothing on screen, from one with an empty
    // title, which clears the current one.
    bool found = false;
    const std::string title = ExtractStreamTitle(metadata, &found);
    if (!found) {
        // A stream names its title in its first block, or not at all.
        if (!m_haveTitle && !m_titlePending)
            m_recorder.ExpectTitle(false);
        return;
    }
    m_metaText = metadata;
    // Of several titles before the connection only the last is kept.
    if (!m_connected) {
        m_titlePending = true;
        m_pendingTitle = title;
        return;
    }
    ApplyTitle(title);
}

void CHttpRadioStream::ApplyTitle(const std::string& title)
{
    // A repeated title must not count as a change, or the recorder would be told of a new track.
    if (m_haveTitle && title == m_title)
        return;
    const bool first = !m_haveTitle;
    m_haveTitle = true;
    m_title = title;
    // Uses the pattern last taken from the settings, so a new pattern affects the next title, not
    // the current one. The fields must be set before a record is built from them.
    m_fields = SplitStreamTitle(title, m_titlePattern);
    if (title.empty()) {
        Send(RADIO_EVENT_TITLE_CLEARED);
    } else {
        NewRecord(first ? RADIO_EVENT_META_INFO : RADIO_EVENT_TITLE_CHANGED).TitleInfo = 1;
        SendRecord();
    }
    // Comes after the title event, so that events about files which the recorder sends in response
    // follow it.
    m_recorder.SetTitle(title, m_fields);
    UpdateRecordingState();
}

// Brings the settings over to the stream's thread. Several changes since the last call cost one
// copy, because only the version numbers are compared.
void CHttpRadioStream::TakeCommands()
{
    bool takeSwitch = false;
    bool on = false;
    bool titleOnly = false;
    {
        CAutoLock lock(m_config.lock);
        if (m_recorderVersion != m_config.recorderVersion) {
            m_recorderVersion = m_config.recorderVersion;
            m_titlePattern = m_config.titlePattern;
            m_recorder.SetSettings(m_config.recorder);
        }
        // Without a connection the switch stays pending, and OnConnected calls again.
        if (m_connected && m_config.switchPending) {
            m_config.switchPending = false;
            takeSwitch = true;
            on = m_config.switchOn;
            titleOnly = m_config.switchTitleOnly;
        }
    }
    // Done outside the lock, because switching can report files through the callback, and the
    // setters would have to wait meanwhile.
    if (takeSwitch) {
        m_recorder.Switch(on, titleOnly);
        UpdateRecordingState();
    }
}

// The recorder is used on the stream's thread; GetStatus reads these atomic copies instead.
void CHttpRadioStream::UpdateRecordingState()
{
    m_state.recording = m_recorder.IsRecording();
    m_state.titleRecording = m_recorder.IsTitleOnly();
}

// Fills the one record that all events share with the stream's current details. The caller adds
// the fields of its event and then calls SendRecord; another NewRecord in between would wipe them.
ContentInfoFields& CHttpRadioStream::NewRecord(DWORD code)
{
    ContentInfoFields& record = *m_record;
    std::memset(&record, 0, sizeof(record));
    record.CallbackCode = code;
    CopyText(record.StationName, sizeof(record.StationName), m_stationName);
    CopyText(record.Genre, sizeof(record.Genre), m_genre);
    CopyText(record.ContentType, sizeof(record.ContentType), m_contentType);
    CopyText(record.BitrateText, sizeof(record.BitrateText), m_bitrateText);
    record.Bitrate = m_bitrate;
    record.Channels = m_channels;
    record.SampleRate = m_sampleRate;
    for (size_t i = 0; i < ContentInfoFields::kTrackTexts; ++i)
        CopyInnerText(record.TrackSlots[i], ContentInfoFields::kTextSlot, m_fields[i]);
    CopyInnerText(record.MetaSlot, sizeof(record.MetaSlot), m_metaText);
    return record;
}

void CHttpRadioStream::Send(DWORD code)
{
    NewRecord(code);
    SendRecord();
}

void CHttpRadioStream::OnFileOpened(const std::string& path)
{
    ContentInfoFields& record = NewRecord(RADIO_EVENT_STORING_FILE);
    record.StoringFile = 1;
    CopyInnerText(record.FileSlot, sizeof(record.FileSlot), path);
    SendRecord();
}

void CHttpRadioStream::OnFileStored(const std::string& path)
{
    // NewRecord returns *m_record, so the size is that of the slot being written; sizeof itself
    // evaluates nothing.
    CopyInnerText(NewRecord(RADIO_EVENT_TITLE_STORED).FileSlot, sizeof(m_record->FileSlot), path);
    SendRecord();
}

void CHttpRadioStream::OnTitleSkipped()
{
    Send(RADIO_EVENT_TITLE_SKIPPED);
}

void CHttpRadioStream::OnRecordingStopped()
{
    // Updated before the event goes out, so that a status read from the callback already shows the
    // recording as the recorder sees it.
    UpdateRecordingState();
    NewRecord(RADIO_EVENT_RECORDING_STOPPED).TitleRecording = m_recorder.IsTitleOnly() ? 1 : 0;
    SendRecord();
}

void CHttpRadioStream::OnFileError(DWORD error, bool titleOnly)
{
    ContentInfoFields& record = NewRecord(RADIO_EVENT_VALUES);
    // The code keeps its bits, so one above 0x7FFFFFFF appears negative in the record.
    record.ValueA = static_cast<LONG>(error);
    record.ValueB = titleOnly ? 1 : 0;
    SendRecord();
}
