// The names under which the extraction page lists a disc title's audio
// streams, with the stream ids kept beside them.
#pragma once

#include "ConvertInfoOld.h"

#include <IDvdSourceInfo.h>

#include <vector>

// "English (ac3 6)": the language text up to its first blank, then, when
// there is one, the coding and the channel count in brackets. An audio CD's
// stream counts as "pcm" unless it names another coding, with "2" channels.
CString ExtractAudioStreamName(const DvdSourceAudioStreamInfo& stream, bool audioCd);

// The title's stream names and ids in stream order. Streams 0x89..0x8F are
// left out; a title left without names gets "---" and no id.
void ExtractSetAudioStreams(ConvertTitleInfo& title, const std::vector<DvdSourceAudioStreamInfo>& streams,
                            bool audioCd);
