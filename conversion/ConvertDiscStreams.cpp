/*
 * Turns the stream records of a DVD title into the parallel name, id and description lists of a
 * ConvertTitle. Names come from the language code where Windows knows it, else from the text in
 * the record. Both setters append to the title's lists without clearing them, so each expects a
 * freshly made title and a single call.
 */
#include "ConvertDiscStreams.h"

#include "ConversionListResource.h"

#include <KORLocaleTool.h>
#include <KorAppHelpers.h>

namespace {

// The name of the language of the code; empty when it has none.
CString LanguageName(const char* code)
{
    const LANGID language = ConvertLanguageOfCode(code);
    CString name;
    if (language == 0 || FAILED(CKORLocaleTool::GetLanguageName(language, name)))
        name.Empty();
    return name;
}

CString Text(const char* text, size_t capacity)
{
    return CString(text, static_cast<int>(strnlen(text, capacity)));
}

UINT CodingTextId(LONG coding)
{
    switch (coding) {
    case DVD_AUDIO_AC3:
        return IDS_CONVERT_AUDIO_AC3;
    case DVD_AUDIO_MPEG1:
        return IDS_CONVERT_AUDIO_MPEG1;
    case DVD_AUDIO_MPEG2:
        return IDS_CONVERT_AUDIO_MPEG2;
    case DVD_AUDIO_LPCM:
        return IDS_CONVERT_AUDIO_LPCM;
    case DVD_AUDIO_DTS:
        return IDS_CONVERT_AUDIO_DTS;
    default:
        // Zero tells ConvertAudioStreamName to show the channels alone.
        return 0;
    }
}

}  // namespace

LANGID ConvertLanguageOfCode(const char* code)
{
    // Two letters are copied and the third element stays zero as the terminator.
    WCHAR name[3] = {};
    for (int i = 0; i < 2; ++i) {
        const char c = code[i];
        // Returning at the first character that is not a letter also keeps an empty code from
        // being read past its terminator.
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return 0;
        name[i] = static_cast<WCHAR>(c);
    }
    // The region is dropped and the default sublanguage put in its place: "en" has primary
    // language 0x09 and gives 0x0409. A name Windows cannot resolve ends as LANG_NEUTRAL and so as
    // 0.
    const LANGID primary = PRIMARYLANGID(LANGIDFROMLCID(LocaleNameToLCID(name, 0)));
    return primary == LANG_NEUTRAL ? 0 : MAKELANGID(primary, SUBLANG_DEFAULT);
}

CString ConvertAudioStreamName(const DvdSourceAudioStreamInfo& stream)
{
    CString name = LanguageName(stream.languageCode);
    if (name.IsEmpty()) {
        name = Text(stream.language, sizeof(stream.language));
        const int blank = name.Find(' ');
        if (blank >= 0)
            name = name.Left(blank);
    }
    CString channels;
    // Only a count of exactly 1 takes the singular text; 0 is formatted like the larger counts.
    if (stream.channels == 1)
        channels = LoadModuleString(IDS_CONVERT_ONE_CHANNEL);
    else
        channels.Format(LoadModuleString(IDS_CONVERT_CHANNELS), static_cast<int>(stream.channels));
    const UINT codingId = CodingTextId(stream.coding);
    const CString details = codingId != 0 ? LoadModuleString(codingId) + " " + channels : channels;
    return name + " (" + details + ")";
}

CString ConvertSubtitleName(const DvdSourceSubpictureInfo& stream)
{
    const CString name = LanguageName(stream.languageCode);
    return name.IsEmpty() ? Text(stream.language, sizeof(stream.language)) : name;
}

void ConvertSetAudioChoices(ConvertTitle& title, const std::vector<DvdSourceAudioStreamInfo>& streams)
{
    title.audioIndex = 0;
    for (const DvdSourceAudioStreamInfo& stream : streams) {
        title.audioDescriptions.push_back(stream);
        title.audioNames.Add(ConvertAudioStreamName(stream));
        title.audioIds.push_back(stream.streamId);
        title.audioNameIds.Add(static_cast<DWORD>(stream.streamId));
    }
    // The text stands at index 0, which audioIndex already selects, but audioIds remains empty.
    if (streams.empty())
        title.audioNames.Add(LoadModuleString(IDS_CONVERT_NO_AUDIO));
}

void ConvertSetSubtitleChoices(ConvertTitle& title, const std::vector<DvdSourceSubpictureInfo>& streams,
                               LANGID uiLanguage)
{
    // Entry 0 is present in all three lists before the first stream, which keeps them aligned.
    // Stream n, counted from 0, therefore lands at index n + 1.
    title.subtitleNames.Add(LoadModuleString(streams.empty() ? IDS_CONVERT_NO_SUBTITLES : IDS_CONVERT_NO_SUBTITLE));
    title.subtitleNameIds.Add(0);
    title.subtitleIds.push_back(-1);
    title.subtitleIndex = 0;
    for (const DvdSourceSubpictureInfo& stream : streams) {
        title.subpictureDescriptions.push_back(stream);
        title.subtitleNames.Add(ConvertSubtitleName(stream));
        title.subtitleIds.push_back(stream.streamId);
        title.subtitleNameIds.Add(static_cast<DWORD>(stream.streamId));
        const LANGID language = ConvertLanguageOfCode(stream.languageCode);
        // Only primary languages are compared, so regional variants match. A later match replaces
        // an earlier one: with streams en, de, en and an English interface, subtitleIds has four
        // elements after the last stream and index 3 is chosen.
        if (language != 0 && PRIMARYLANGID(language) == PRIMARYLANGID(uiLanguage))
            title.subtitleIndex = static_cast<long>(title.subtitleIds.size()) - 1;
    }
}
