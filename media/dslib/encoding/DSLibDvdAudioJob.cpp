/*
 * Resets, fills and reads the records that describe a conversion. Both records start from their
 * Reset, which uses -1 for several values not set yet. AddItem and ClearItems keep the total
 * length in step with the item list, so code that edits the list directly must update the total
 * too.
 */
#include "DSLibDvdAudioJob.h"

#include <cstring>

void DSLibAssignString(std::string& target, LPCSTR text)
{
    target.clear();
    if (text)
        target = text;
}

HRESULT DSLibAssignStringChecked(std::string& target, LPCSTR text)
{
    // A refused null leaves the old text in place, whereas DSLibAssignString empties the target.
    if (!text)
        return E_POINTER;
    DSLibAssignString(target, text);
    return S_OK;
}

void DSLibDvdAudioItem::Reset()
{
    sourcePath.clear();
    sourceKind = GUID_NULL;
    cd = 1;
    refused = 0;
    title = -1;
    secondNumber = -1;
    indexes.clear();
    secondIndexes.clear();
    audioIndex = -1;
    streamId = 0;
    begin = -1;
    end = -1;
    codecInfo = DSLibAudioCodecInfo();
}

LONG DSLibDvdAudioItem::GetFirstIndex() const
{
    return indexes.empty() ? -1 : indexes.front();
}

void DSLibDvdAudioJob::Reset()
{
    destination.clear();
    outputFormat = GUID_NULL;
    codecInfo = DSLibAudioCodecInfo();
    tags.Clear();
    bitrate = -1;
    channels = -1;
    sampleRate = -1;
    totalLength = -1;
    outputSize = 0;
    vbr = 0;
    vbrQuality = 1000;
}

HRESULT DSLibDvdAudioJob::GetAudioParams(LONG* bitrateOut, LONG* channelsOut, LONG* sampleRateOut) const
{
    if (bitrateOut)
        *bitrateOut = bitrate;
    if (channelsOut)
        *channelsOut = channels;
    if (sampleRateOut)
        *sampleRateOut = sampleRate;
    return S_OK;
}

HRESULT DSLibDvdAudioJob::SetOutputFormat(DWORD data1, DWORD data2, DWORD data3, DWORD data4)
{
    // The words are the GUID's bytes in memory order, so on little-endian Windows
    // DSLIB_DVD_AUDIO_WAV arrives as 0xFAD40D11, 0x4DBADD16, 0x792E868B, 0xF878EB10.
    const DWORD words[4] = {data1, data2, data3, data4};
    static_assert(sizeof(words) == sizeof(GUID), "a GUID is four 32-bit words");
    std::memcpy(&outputFormat, words, sizeof(outputFormat));
    return S_OK;
}

HRESULT DSLibDvdAudioJob::AddItem(DSLibDvdAudioItem item)
{
    const LONGLONG span = item.end - item.begin;
    items.push_back(std::move(item));
    // The first span replaces the -1 instead of being added to it: spans of 100 and 50 give 150,
    // not 149.
    totalLength = totalLength < 0 ? span : totalLength + span;
    return S_OK;
}

HRESULT DSLibDvdAudioJob::ClearItems()
{
    items.clear();
    totalLength = -1;
    return S_OK;
}

const DSLibDvdAudioItem* DSLibDvdAudioJob::GetItem(LONG index) const
{
    if (index < 0 || static_cast<size_t>(index) >= items.size())
        return nullptr;
    return &items[static_cast<size_t>(index)];
}
