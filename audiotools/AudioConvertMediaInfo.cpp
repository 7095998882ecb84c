/*
 * Builds one row of the audio conversion list from a file. ReadAudioConvertEntry notes the path,
 * ReadTail fetches the closing bytes, and ReadMedia opens the file with an encoder object to ask
 * for its first audio stream, author and title. A step that fails leaves its fields at their
 * defaults, so an unreadable file still gives an entry with its path.
 */
#include "AudioConvertMediaInfo.h"

#include "ConvertFormResource.h"

#include <DSLibAudioEncoder.h>
#include <DSLibBaseFileSource.h>
#include <DSLibGraph.h>
#include <DSLibMediaInfoInterfaces.h>
#include <DSLibWaveFormatTags.h>
#include <KorHandle.h>
#include <KorTimeText.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::wstring WidePath(const CString& path)
{
    // With -1 as the input length the count includes the final zero, which the last resize drops.
    // If the conversion fails, the length is 0 and the result is an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), static_cast<int>(wide.size()));
    wide.resize(wide.size() - 1);
    return wide;
}

void ReadTail(const CString& path, AudioConvertEntry& entry)
{
    const KorStdFile file(std::fopen(path, "rb"));
    // The size is cast before it is negated because it is unsigned. In a file shorter than 128
    // bytes the seek fails and the tail stays zero, so HasId3v1 is false.
    if (!file || std::fseek(file.Get(), -static_cast<long>(entry.tail.size()), SEEK_END) != 0)
        return;
    // A partial read is wiped, so that no incomplete block is taken for a tag.
    if (std::fread(entry.tail.data(), 1, entry.tail.size(), file.Get()) != entry.tail.size())
        entry.tail.fill(0);
}

CString ContentText(IDSLibAMMediaContent& content, HRESULT (STDMETHODCALLTYPE IDSLibAMMediaContent::*getter)(BSTR*))
{
    BSTR text = nullptr;
    if (FAILED((content.*getter)(&text)) || text == nullptr)
        return CString();
    // Copies the text into the ANSI code page before the BSTR, which belongs to the caller, is
    // freed.
    const CString narrow(text);
    SysFreeString(text);
    return narrow;
}

void ReadMedia(const CString& path, AudioConvertEntry& entry, DSLibEncodeStatus* status, DSLibEncodeResult* result)
{
    std::unique_ptr<CDSLibAudioEncoder> job;
    try {
        job = std::make_unique<CDSLibAudioEncoder>(nullptr, status, result);
    } catch (const bad_hresult&) {
        // The constructor reports failure by throwing; the entry then simply keeps its empty
        // texts.
        return;
    }
    if (FAILED(job->SetSourceFile(WidePath(path).c_str(), 0)))
        return;
    // Declared after job, so the interface pointers are destroyed before the object they come
    // from.
    ComPtr<IDSLibSourceMediaInfo> info;
    if (SUCCEEDED(job->NonDelegatingQueryInterface(IID_IDSLibSourceMediaInfo, info.PutVoid()))) {
        DSLibAudioStreamInfo stream{};
        stream.size = sizeof(stream);
        if (SUCCEEDED(info->GetAudioStreamInfo(0, &stream)))
            SetAudioStreamTexts(entry, stream);
    }
    ComPtr<IDSLibAMMediaContent> content;
    if (SUCCEEDED(job->NonDelegatingQueryInterface(IID_IDSLibAMMediaContent, content.PutVoid()))) {
        entry.author = ContentText(*content.Get(), &IDSLibAMMediaContent::get_AuthorName);
        entry.title = ContentText(*content.Get(), &IDSLibAMMediaContent::get_Title);
    }
}

}  // namespace

void SetAudioStreamTexts(AudioConvertEntry& entry, const DSLibAudioStreamInfo& info)
{
    entry.type = DSLibWaveFormatTags[DSLibFindWaveFormatTag(DSLIB_WAVE_FORMAT_TAG_COUNT, info.formatTag)].name;
    char duration[KOR_DURATION_TEXT_SIZE] = {};
    // Seconds become units of 100 ns, rounded by the added 0.5: 1.5 s gives 15000000.
    const auto time = static_cast<LONGLONG>(info.durationSeconds * 10000000.0 + 0.5);
    entry.length = KorFormatDuration(duration, time, KOR_TIMETEXT_TIME | KOR_TIMETEXT_SECONDS);
    entry.channels.Format("%d", info.channels);
    // Only one and two channels have a name; six channels show as plain "6".
    const UINT channelsName = info.channels == 1 ? IDS_CONVERT_MONO : info.channels == 2 ? IDS_CONVERT_STEREO : 0;
    if (channelsName != 0) {
        CString name;
        name.LoadString(channelsName);
        entry.channels += " (" + name + ")";
    }
    // The division drops the remainder: 44100 shows as "44 kHz".
    entry.sampleRate.Format("%d kHz", static_cast<int>(info.samplesPerSec / 1000));
    // Widened to 64 bits so that the product cannot overflow; 16000 bytes per second give 128.
    entry.bitRate.Format("%d kBits/s", static_cast<int>(static_cast<ULONGLONG>(info.avgBytesPerSec) * 8 / 1000));
}

AudioConvertEntry ReadAudioConvertEntry(const CString& path, DSLibEncodeStatus* status, DSLibEncodeResult* result)
{
    AudioConvertEntry entry;
    entry.path = path;
    ReadTail(path, entry);
    ReadMedia(path, entry, status, result);
    return entry;
}
