// How a DVD title's audio and sub-picture streams become the choices of a
// conversion list entry: their display names and the subtitle chosen first.
#pragma once

#include "ConvertInfo.h"

#include <IDvdSourceInfo.h>

#include <vector>

// The language of a two-letter language code ("en"); 0 when unknown.
LANGID ConvertLanguageOfCode(const char* code);

// "English (AC3 2 Channels)": the language's name, else the stream's text up
// to its first blank, then the coding and the channels.
CString ConvertAudioStreamName(const DvdSourceAudioStreamInfo& stream);

// The language's name, else the stream's text.
CString ConvertSubtitleName(const DvdSourceSubpictureInfo& stream);

// The title's audio choices; audioIndex 0.
void ConvertSetAudioChoices(ConvertTitle& title, const std::vector<DvdSourceAudioStreamInfo>& streams);

// The title's subtitle choices after "no subtitle"; the stream in the user's
// interface language is chosen, else none.
void ConvertSetSubtitleChoices(ConvertTitle& title, const std::vector<DvdSourceSubpictureInfo>& streams,
                               LANGID uiLanguage);
