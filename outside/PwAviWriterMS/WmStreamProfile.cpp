/*
 * Turns the video and audio records into profile values that own their data, and tests wave format
 * tags by range.
 */
#include "WmStreamProfile.h"

#include <algorithm>

WmVideoProfile VideoProfileOf(const BEWmVideoStreamInfo& info)
{
    WmVideoProfile profile;
    profile.subtype = info.subtype;
    profile.bitrate = info.bitrate;
    profile.frameRate = info.frameRate;
    profile.width = info.width;
    profile.height = info.height;
    profile.keyFrameInterval = info.keyFrameInterval;
    return profile;
}

HRESULT AudioProfileOf(const BEWmAudioStreamInfo& info, WmAudioProfile& profile)
{
    if (info.size != sizeof(BEWmAudioStreamInfo) || !info.format || info.formatSize < sizeof(WAVEFORMATEX) - 2 ||
        info.formatSize < 18u + info.format->cbSize)
        return E_INVALIDARG;
    profile.subtype = info.subtype;
    // A format block of 18 bytes and more; its extra bytes as cbSize says.
    const auto* bytes = reinterpret_cast<const BYTE*>(info.format);
    // With a cbSize of 10, 28 bytes are copied, and anything the record holds beyond them is
    // dropped. The resize that follows guarantees the whole structure that Wave() casts to.
    profile.format.assign(bytes, bytes + 18 + info.format->cbSize);
    profile.format.resize(std::max<size_t>(profile.format.size(), sizeof(WAVEFORMATEX)));
    return S_OK;
}

bool IsWmaTag(WORD tag)
{
    return tag >= 0x0160 && tag <= 0x0163;
}
