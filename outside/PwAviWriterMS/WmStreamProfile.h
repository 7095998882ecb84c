// The streams of an ASF/WMV file as the profile records describe them, kept
// as values (the records' wave format is copied).
#pragma once

#include "IWmProfileBuilder.h"

#include <optional>
#include <vector>

struct WmVideoProfile
{
    GUID subtype = GUID_NULL;
    DWORD bitrate = 0;
    double frameRate = 0;
    LONG width = 0;
    LONG height = 0;
    DWORD keyFrameInterval = 0;
};

struct WmAudioProfile
{
    GUID subtype = GUID_NULL;
    // The wave format with its extra bytes.
    std::vector<BYTE> format;

    const WAVEFORMATEX& Wave() const { return *reinterpret_cast<const WAVEFORMATEX*>(format.data()); }
};

struct WmStreamProfile
{
    std::optional<WmVideoProfile> video;
    std::optional<WmAudioProfile> audio;
};

WmVideoProfile VideoProfileOf(const BEWmVideoStreamInfo& info);
// E_INVALIDARG for a record of another size, a missing or short wave format.
HRESULT AudioProfileOf(const BEWmAudioStreamInfo& info, WmAudioProfile& profile);
// The Windows Media audio tags (0x0160 to 0x0163), which the filter writes as
// WMA version 2 from 16-bit PCM.
bool IsWmaTag(WORD tag);
