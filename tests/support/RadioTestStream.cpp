/*
 * Supplies the MP3 bytes and the stream plan for radio tests, checks received bytes frame by
 * frame, and logs the source's callbacks. Each callback record is turned into a RadioEvent with
 * strings of its own, appended under the mutex, and announced to waiting threads. The readers lock
 * the same mutex, so a test can query the log while another thread delivers events.
 */
#include "support/RadioTestStream.h"

#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace testsupport {

namespace {

std::string SlotText(const char* slot, size_t width)
{
    // strnlen stops at the slot's width, so a slot filled to its end without a terminator is not
    // read past.
    return std::string(slot, strnlen(slot, width));
}

std::string InnerText(const BYTE* slot, size_t width)
{
    // The text starts kSlotTextOffset bytes into the slot, so the width left for it shrinks by as
    // much.
    return SlotText(reinterpret_cast<const char*>(slot) + ContentInfoFields::kSlotTextOffset,
                    width - ContentInfoFields::kSlotTextOffset);
}

}  // namespace

std::string RadioStreamFrames()
{
    return ReadFileBytes(BuildMediaPath("radio.mp3"));
}

int CountWholeRadioFrames(const std::string& bytes)
{
    // MPEG-1 layer 3 without CRC, 128 Kbit/s, 44.1 kHz: 417 bytes plus the padding bit.
    int frames = 0;
    size_t pos = 0;
    while (pos < bytes.size()) {
        // A frame must start with FF FB and a third byte whose upper six bits match 0x90, the bit
        // rate and sample rate; the lower two may vary. Fewer than four bytes left means a cut
        // header.
        if (bytes.size() - pos < 4 || static_cast<unsigned char>(bytes[pos]) != 0xFF ||
            static_cast<unsigned char>(bytes[pos + 1]) != 0xFB ||
            (static_cast<unsigned char>(bytes[pos + 2]) & 0xFC) != 0x90)
            return -1;
        // The padding bit is bit 1 of the third byte: 0x90 steps 417 bytes, 0x92 steps 418.
        pos += 417 + ((static_cast<unsigned char>(bytes[pos + 2]) >> 1) & 1);
        ++frames;
    }
    // A last frame cut short carries pos beyond the end and gives -1; empty input gives 0.
    return pos == bytes.size() ? frames : -1;
}

LONG CALLBACK RadioEventLog::Callback(const ContentInfo* record, void* user)
{
    static_cast<RadioEventLog*>(user)->Add(*reinterpret_cast<const ContentInfoFields*>(record));
    return 1;
}

void RadioEventLog::Add(const ContentInfoFields& record)
{
    RadioEvent event;
    event.code = record.CallbackCode;
    event.stationName = SlotText(record.StationName, sizeof(record.StationName));
    event.genre = SlotText(record.Genre, sizeof(record.Genre));
    event.contentType = SlotText(record.ContentType, sizeof(record.ContentType));
    event.bitrateText = SlotText(record.BitrateText, sizeof(record.BitrateText));
    event.bitrate = record.Bitrate;
    event.channels = record.Channels;
    event.sampleRate = record.SampleRate;
    for (size_t i = 0; i < event.track.size(); ++i)
        event.track[i] = InnerText(record.TrackSlots[i], ContentInfoFields::kTextSlot);
    event.meta = InnerText(record.MetaSlot, sizeof(record.MetaSlot));
    event.file = InnerText(record.FileSlot, sizeof(record.FileSlot));
    event.storingFile = record.StoringFile;
    event.titleRecording = record.TitleRecording;
    event.titleInfo = record.TitleInfo;
    event.valueA = record.ValueA;
    event.valueB = record.ValueB;
    {
        // The record is already copied into event here, so the lock covers just the append.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }
    m_added.notify_all();
}

std::vector<RadioEvent> RadioEventLog::Events() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<DWORD> RadioEventLog::Codes() const
{
    std::vector<DWORD> codes;
    for (const RadioEvent& event : Events())
        codes.push_back(event.code);
    return codes;
}

size_t RadioEventLog::Count(DWORD code) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<size_t>(
        std::count_if(m_events.begin(), m_events.end(), [code](const RadioEvent& e) { return e.code == code; }));
}

bool RadioEventLog::WaitFor(DWORD code, DWORD timeoutMs, size_t count) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate counts from the start of the log, so events that arrived before the call count
    // too, and the wait ends at once when there are enough.
    return m_added.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        return static_cast<size_t>(std::count_if(m_events.begin(), m_events.end(),
                                                 [code](const RadioEvent& e) { return e.code == code; })) >= count;
    });
}

IcyStreamPlan TitledRadioStream(std::vector<std::string> titles)
{
    IcyStreamPlan plan = IcyStreamPlan::Mp3(RadioStreamFrames());
    plan.metaInterval = 8000;
    plan.titles = std::move(titles);
    // Three meta intervals; at 64,000 bytes a second a title lasts 0.375 s.
    plan.titleBytes = 24000;
    plan.bytesPerSecond = 4 * kRadioBytesPerSecond;
    return plan;
}

}  // namespace testsupport
