// The stream description of an audio or sub-picture output pin of the
// outside DVD-Video source. Slots count the three IUnknown methods as 0 to 2.
#pragma once

#include "IDvdSourceInfo.h"

// {BA386F69-4985-41EF-AF45-E97FA2BF2894}
inline constexpr IID IID_IDvdSourceControl = {
    0xBA386F69, 0x4985, 0x41EF, {0xAF, 0x45, 0xE9, 0x7F, 0xA2, 0xBF, 0x28, 0x94}};

struct IDvdSourceControl : public IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    // 4: the audio stream of an audio pin (E_FAIL on another pin); its
    // second field is the stream id.
    virtual HRESULT STDMETHODCALLTYPE GetAudioStreamInfo(DvdSourceAudioStreamInfo* info) = 0;
    // 5: the sub-picture stream of a sub-picture pin.
    virtual HRESULT STDMETHODCALLTYPE GetSubpictureStreamInfo(DvdSourceSubpictureInfo* info) = 0;
};
