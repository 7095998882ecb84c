/*
 * Turns audio units and title changes into files and reports through the events. Switch starts or
 * ends a recording, but a file usually opens only with the next AddUnit, seeded from the history,
 * the temporary copy or nothing. At a title change m_current moves to m_finishing, which takes the
 * succeeding seconds while a new m_current starts with the preceding ones, so the two files
 * overlap. While a first title is awaited, units gather in m_held until SetTitle or ReleaseHeld
 * decides. The format must be set before the first unit, as seconds are converted with its sample
 * rate.
 */
#include "StreamRecorder.h"

#include "IHttpRadioSourceControl.h"
#include "RecordingNames.h"

#include <algorithm>
#include <cstring>

namespace {

// Limits the overlap to 0..600 seconds: -5 becomes 0 and 700 becomes 600.
LONG ClampOverlap(LONG seconds)
{
    return std::min(std::max(seconds, 0L), CStreamRecorder::kMaxOverlapSeconds);
}

// Creates the folder and the missing folders above it; true when it exists then.
bool CreateFolderChain(const std::string& folder)
{
    // The search starts at 3 to skip a root such as C:\, so C:\Radio\Jazz makes C:\Radio here and
    // the full path after the loop. Results are ignored because an existing folder also makes the
    // call fail; the attributes decide in the end.
    for (size_t pos = folder.find_first_of("\\/", 3); pos != std::string::npos;
         pos = folder.find_first_of("\\/", pos + 1))
        CreateDirectoryA(folder.substr(0, pos).c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CStreamRecorder::~CStreamRecorder() = default;

long long CStreamRecorder::SecondsToSamples(LONG seconds) const
{
    // Widened before multiplying: 100000 seconds at 44100 Hz are 4410000000 samples, too many for
    // 32 bits.
    return static_cast<long long>(seconds) * m_format.sampleRate;
}

bool CStreamRecorder::SplitsByTitle() const
{
    // An unknown mode counts as splitting by title.
    return m_settings.splitMode != HTTPRADIO_SPLIT_BY_SECONDS && m_settings.splitMode != HTTPRADIO_SPLIT_BY_KB;
}

void CStreamRecorder::SetSettings(const RecorderSettings& settings)
{
    m_settings = settings;
    m_settings.precedingSeconds = ClampOverlap(settings.precedingSeconds);
    m_settings.succeedingSeconds = ClampOverlap(settings.succeedingSeconds);
    // A running copy is kept, since a new one could reach back no further than the history.
    if (!m_settings.keepTempCopies)
        m_temp.reset();
    else if (!m_temp)
        RestartTempCopy();
}

void CStreamRecorder::ExpectTitle(bool expected)
{
    m_awaitingTitle = expected;
    if (!expected && m_holding)
        ReleaseHeld();
}

void CStreamRecorder::SetTitle(const std::string& title, const TitleFields& fields)
{
    // Read before the flag is cleared: a recording that was still holding gets its first title
    // now, which must not count as the end of a title.
    const bool first = m_holding;
    m_awaitingTitle = false;
    m_holding = false;
    m_held.clear();
    // Only one track can be finishing, so one still taking its succeeding seconds is stored early
    // when titles change fast.
    if (m_finishing)
        StoreTrack(m_finishing);
    if (m_current && m_recording && (m_titleOnly || SplitsByTitle())) {
        m_finishing = std::move(m_current);
        m_finishing->samplesLeft = SecondsToSamples(m_settings.succeedingSeconds);
        // With 0 succeeding seconds the track is stored at once, which also ends a title-only
        // recording before the checks below.
        if (m_finishing->samplesLeft <= 0)
            FinishTrack();
    }
    m_title = title;
    m_fields = fields;
    if (m_recording && m_titleOnly && !first) {
        // The title is over: the recording ends with its file.
        if (!m_current && !m_finishing)
            StopRecording();
    } else if (m_recording && (first || SplitsByTitle()) && !m_current) {
        // A title recording that waited for its title records this one.
        m_openPending = false;
        // A title-only recording takes its title whatever the rules say.
        if (m_titleOnly || m_settings.rules.Accepts(m_title, m_fields))
            OpenTrackLater(Seed::History);
        else
            m_events.OnTitleSkipped();
    }
    if (m_settings.keepTempCopies)
        RestartTempCopy();
}

void CStreamRecorder::AddUnit(const AudioUnit& unit)
{
    // Opening comes before this unit joins the history or the temporary copy; otherwise the seed
    // would already contain it and the write below would store it twice.
    if (m_openPending) {
        m_openPending = false;
        OpenTrack(m_pendingSeed);
    }
    if (m_holding)
        m_held.push_back(unit);
    m_history.push_back(unit);
    m_historySamples += unit.samples;
    const long long keep = SecondsToSamples(m_settings.precedingSeconds);
    // Drops the oldest unit only while the rest still covers the preceding seconds. For 1 second
    // at 44100 Hz and units of 1152 samples, 39 units stay (44928 samples), as 38 give just 43776.
    // With 0 seconds the history stays empty.
    while (!m_history.empty() && m_historySamples - m_history.front().samples >= keep) {
        m_historySamples -= m_history.front().samples;
        m_history.pop_front();
    }

    if (m_current) {
        const DWORD error = WriteToTrack(*m_current, unit);
        if (error != ERROR_SUCCESS)
            return FailFile(error);
    }
    if (m_finishing) {
        const DWORD error = WriteToTrack(*m_finishing, unit);
        if (error != ERROR_SUCCESS)
            return FailFile(error);
        m_finishing->samplesLeft -= unit.samples;
        if (m_finishing->samplesLeft <= 0)
            FinishTrack();
    }
    if (m_temp && m_temp->Append(unit.bytes) != ERROR_SUCCESS)
        m_temp.reset();
    CheckSplit();
}

void CStreamRecorder::Switch(bool on, bool titleOnly)
{
    if (!on) {
        if (m_current)
            StoreTrack(m_current);
        if (m_finishing)
            StoreTrack(m_finishing);
        StopRecording();
        return;
    }
    if (m_recording) {
        // A title recording turns into a recording of every title.
        if (!titleOnly && m_titleOnly) {
            m_titleOnly = false;
            // While m_holding is set, SetTitle or ReleaseHeld will open the file, so nothing is
            // scheduled here.
            if (!m_current && !m_openPending && !m_holding)
                OpenTrackLater(m_temp ? Seed::TempCopy : Seed::None);
        }
        return;
    }
    m_recording = true;
    m_titleOnly = titleOnly;
    if (m_awaitingTitle && (titleOnly || SplitsByTitle()))
        m_holding = true;
    else
        BeginTrack();
}

void CStreamRecorder::BeginTrack()
{
    if (!m_titleOnly && SplitsByTitle() && !m_settings.rules.Accepts(m_title, m_fields)) {
        m_events.OnTitleSkipped();
        return;
    }
    OpenTrackLater(m_temp ? Seed::TempCopy : Seed::None);
}

void CStreamRecorder::ReleaseHeld()
{
    m_holding = false;
    BeginTrack();
    // The held audio goes in now, so that it is kept even when no unit follows.
    if (m_openPending && (m_temp || !m_held.empty())) {
        m_openPending = false;
        OpenTrack(m_temp ? Seed::TempCopy : Seed::Held);
    }
    // When the rules refused the title in BeginTrack, nothing was pending and the held audio is
    // dropped here.
    m_held.clear();
}

void CStreamRecorder::Finish()
{
    if (m_holding)
        ReleaseHeld();
    // A file still waiting for its first unit is given up, so that no empty one is made.
    m_openPending = false;
    if (m_current)
        StoreTrack(m_current);
    if (m_finishing)
        StoreTrack(m_finishing);
    StopRecording();
    m_temp.reset();
    m_history.clear();
    m_historySamples = 0;
}

void CStreamRecorder::OpenTrack(Seed seed)
{
    auto track = std::make_unique<Track>();
    DWORD error = CreateFile(track->file);
    if (error != ERROR_SUCCESS)
        return FailFile(error);
    m_events.OnFileOpened(track->file.Path());
    if (seed == Seed::TempCopy && m_temp) {
        error = m_temp->CopyTo(track->file);
        track->samples = m_tempSamples;
    } else if (seed == Seed::History || seed == Seed::Held) {
        for (const AudioUnit& unit : seed == Seed::History ? m_history : m_held)
            if ((error = WriteToTrack(*track, unit)) != ERROR_SUCCESS)
                break;
    }
    // Becomes m_current even after a failed seed, so that FailFile drops it like any other track.
    m_current = std::move(track);
    if (error != ERROR_SUCCESS)
        FailFile(error);
}

DWORD CStreamRecorder::CreateFile(CRecordingFile& file)
{
    const std::string& folder = m_settings.folder;
    if (folder.empty())
        return ERROR_PATH_NOT_FOUND;
    const std::string top = folder + (folder.back() == '\\' ? "" : "\\");
    // Room for the name with a number such as " (12)" and the extension.
    const size_t reserved = top.size() + std::strlen(" (999)") + std::strlen(m_format.Extension());
    // With a top of 9 characters and an extension of 4, reserved is 19 and 240 of the 260 remain,
    // one being kept for the terminating null.
    const size_t room = reserved < MAX_PATH ? MAX_PATH - 1 - reserved : 0;
    const std::string base = top + BuildRecordingName(m_settings.pattern, m_fields, m_settings.defaultName, room);
    if (!CreateFolderChain(base.substr(0, base.rfind('\\'))))
        return ERROR_PATH_NOT_FOUND;
    // The first try has no number, then " (2)" to " (999)" follow. Only a name already taken leads
    // to the next number; success and other errors return at once.
    for (int n = 1; n < 1000; ++n) {
        const std::string path = base + (n > 1 ? " (" + std::to_string(n) + ")" : "") + m_format.Extension();
        if (path.size() >= MAX_PATH)
            return ERROR_FILENAME_EXCED_RANGE;
        if (!IsPathInsideFolder(path, folder))
            return ERROR_ACCESS_DENIED;
        const DWORD error = file.Create(path, m_format);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return ERROR_FILE_EXISTS;
}

DWORD CStreamRecorder::WriteToTrack(Track& track, const AudioUnit& unit)
{
    track.samples += unit.samples;
    return track.file.Write(unit.bytes);
}

void CStreamRecorder::StoreTrack(std::unique_ptr<Track>& track)
{
    // Copied first, because the track that owns the path is gone before the event is sent.
    const std::string path = track->file.Path();
    track.reset();
    m_events.OnFileStored(path);
}

void CStreamRecorder::FinishTrack()
{
    StoreTrack(m_finishing);
    // A title-only recording stops here and not at the title change, so that its succeeding
    // seconds are still written.
    if (m_recording && m_titleOnly && !m_current)
        StopRecording();
}

void CStreamRecorder::RestartTempCopy()
{
    m_temp = std::make_unique<CTempCopy>();
    m_tempSamples = 0;
    if (m_temp->Create() != ERROR_SUCCESS) {
        m_temp.reset();
        return;
    }
    // The history holds the preceding seconds, so a file seeded from this copy starts with them
    // too.
    for (const AudioUnit& unit : m_history) {
        if (m_temp->Append(unit.bytes) != ERROR_SUCCESS) {
            m_temp.reset();
            return;
        }
        m_tempSamples += unit.samples;
    }
}

void CStreamRecorder::FailFile(DWORD error)
{
    // Sent first, because StopRecording clears m_titleOnly. The tracks are then dropped without
    // OnFileStored.
    m_events.OnFileError(error, m_titleOnly);
    m_current.reset();
    m_finishing.reset();
    StopRecording();
}

void CStreamRecorder::StopRecording()
{
    m_openPending = false;
    m_holding = false;
    m_held.clear();
    // Pending state is cleared in any case, but the event is sent only once for each recording.
    if (!m_recording)
        return;
    m_recording = false;
    m_titleOnly = false;
    m_events.OnRecordingStopped();
}

void CStreamRecorder::CheckSplit()
{
    if (!m_current || !m_recording || m_titleOnly || SplitsByTitle() || m_settings.splitValue <= 0)
        return;
    // Checked after whole units, so a file can pass its limit by part of a unit. The next unit
    // opens the next file, without overlap.
    const bool full = m_settings.splitMode == HTTPRADIO_SPLIT_BY_SECONDS
                          ? m_current->samples >= SecondsToSamples(m_settings.splitValue)
                          : m_current->file.DataBytes() >= static_cast<long long>(m_settings.splitValue) * 1024;
    if (!full)
        return;
    StoreTrack(m_current);
    OpenTrackLater(Seed::None);
}
