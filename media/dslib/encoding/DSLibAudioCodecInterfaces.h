// The interfaces through which an encoding job offers the choice of audio
// compressor and of its output format. Both are reached through the job's
// query operation.
#pragma once

#include "DSLibAudioCodecInfo.h"

#include <mmreg.h>
#include <objbase.h>

// {83DE8DB3-8846-46AE-9BA1-A2629533DE10}
inline constexpr IID IID_IDSLibAudioCodecSelector = {
    0x83DE8DB3, 0x8846, 0x46AE, {0x9B, 0xA1, 0xA2, 0x62, 0x95, 0x33, 0xDE, 0x10}};
// {F9580538-A331-4AFE-98DB-1C383B0DB2BF}
inline constexpr IID IID_IDSLibAudioFormatSelector = {
    0xF9580538, 0xA331, 0x4AFE, {0x98, 0xDB, 0x1C, 0x38, 0x3B, 0x0D, 0xB2, 0xBF}};
// Asks for the IAMStreamConfig of the pin whose formats are listed.
// {C2BEC4B8-18CA-4D47-BFC0-F0D13EA6FD1D}
inline constexpr IID IID_DSLibAudioStreamConfigRequest = {
    0xC2BEC4B8, 0x18CA, 0x4D47, {0xBF, 0xC0, 0xF0, 0xD1, 0x3E, 0xA6, 0xFD, 0x1D}};

struct IDSLibAudioCodecSelector : public IUnknown
{
    // The built-in encoders, then the system's audio compressors; S_FALSE
    // when the system has none.
    virtual HRESULT STDMETHODCALLTYPE RefreshCodecList() = 0;
    // Refreshes an empty list first.
    virtual HRESULT STDMETHODCALLTYPE GetCodecCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCodecInfo(LONG index, DSLibAudioCodecInfo* info) = 0;
    // Kept for the slot order: E_FAIL.
    virtual HRESULT STDMETHODCALLTYPE Reserved6(LONG_PTR, LONG_PTR, LONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7(LONG_PTR, LONG_PTR, LONG_PTR) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelectedCodec(LONG* index) = 0;
    // Inserts the compressor into the graph in place of the one chosen
    // before; -1 removes it.
    virtual HRESULT STDMETHODCALLTYPE SelectCodec(LONG index) = 0;
};

struct IDSLibAudioFormatSelector : public IUnknown
{
    // The wave formats that the pin offers.
    virtual HRESULT STDMETHODCALLTYPE RefreshFormatList() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormatCount(LONG* count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFormat(LONG index, WAVEFORMATEX* format) = 0;
    // Connects the pin again after the format of the list entry.
    virtual HRESULT STDMETHODCALLTYPE SelectFormat(LONG index) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelectedFormat(LONG* index) = 0;
};
