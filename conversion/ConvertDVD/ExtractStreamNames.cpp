/*
 * Builds the display text of audio streams and fills a title's parallel name and id lists from
 * them. Both lists grow in the same pass over the streams, so one index serves both. The exception
 * is the placeholder name, which has no id beside it.
 */
#include "ExtractStreamNames.h"

#include <cstring>

namespace {

// Streams of these ids are never offered.
constexpr LONG kFirstHiddenId = 0x89;
constexpr LONG kLastHiddenId = 0x8F;

const char* CodingName(LONG coding, bool audioCd)
{
    switch (coding) {
    case DVD_AUDIO_AC3:
        return "ac3";
    case DVD_AUDIO_MPEG1:
        return "mpeg1";
    case DVD_AUDIO_MPEG2:
        return "mpeg2";
    case DVD_AUDIO_DTS:
        return "dts";
    case DVD_AUDIO_LPCM:
        return "pcm";
    default:
        return audioCd ? "pcm" : "";
    }
}

}  // namespace

CString ExtractAudioStreamName(const DvdSourceAudioStreamInfo& stream, bool audioCd)
{
    // The length is bounded by the array, so a text that fills it without a terminator is not read
    // past its end.
    CString name(stream.language, static_cast<int>(strnlen(stream.language, sizeof(stream.language))));
    const int blank = name.Find(' ');
    if (blank >= 0)
        name = name.Left(blank);
    const CString coding = CodingName(stream.coding, audioCd);
    CString channels;
    if (audioCd)
        channels = "2";
    else if (stream.channels > 0)
        channels.Format("%1d", static_cast<int>(stream.channels));
    // Without a coding and a channel count the brackets are left out.
    if (coding.IsEmpty() && channels.IsEmpty())
        return name;
    name += " (" + coding;
    if (!channels.IsEmpty())
        name += " " + channels;
    return name + ")";
}

void ExtractSetAudioStreams(ConvertTitleInfo& title, const std::vector<DvdSourceAudioStreamInfo>& streams, bool audioCd)
{
    title.audioNames.clear();
    title.audioIds.clear();
    for (const DvdSourceAudioStreamInfo& stream : streams) {
        if (stream.streamId >= kFirstHiddenId && stream.streamId <= kLastHiddenId)
            continue;
        title.audioNames.push_back(ExtractAudioStreamName(stream, audioCd));
        title.audioIds.push_back(static_cast<DWORD>(stream.streamId));
    }
    // Here audioIds stays empty while audioNames has one entry, so check audioIds before indexing
    // it with a selection.
    if (title.audioNames.empty())
        title.audioNames.push_back("---");
}
