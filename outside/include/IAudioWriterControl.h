// The private interfaces of the "PW Audio Writer" filter: it writes the audio
// it receives into a file of a chosen type (the name comes through
// IFileSinkFilter) and tags it. Callers drive the interfaces by slot
// position; the three IUnknown methods are slots 0 to 2.
#pragma once

#include "ITagWriter.h"

#include <dshow.h>

// {E6228C35-5373-4824-BC22-0D9696E53DFE}
inline constexpr CLSID CLSID_PwAudioWriter = {
    0xE6228C35, 0x5373, 0x4824, {0xBC, 0x22, 0x0D, 0x96, 0x96, 0xE5, 0x3D, 0xFE}};

// {D5F0AADD-EB7B-4ECE-A6AF-33D75CCDCB7A}
inline constexpr IID IID_IAudioWriterControl = {
    0xD5F0AADD, 0xEB7B, 0x4ECE, {0xA6, 0xAF, 0x33, 0xD7, 0x5C, 0xCD, 0xCB, 0x7A}};

// The file types of SetOutputFormat.
// {FAD40D11-DD16-4DBA-8B86-2E7910EB78F8}
inline constexpr GUID AUDIO_FILE_TYPE_WAV = {
    0xFAD40D11, 0xDD16, 0x4DBA, {0x8B, 0x86, 0x2E, 0x79, 0x10, 0xEB, 0x78, 0xF8}};
// {BCA934C5-8BF8-4240-B412-DD3B2C787E94}
inline constexpr GUID AUDIO_FILE_TYPE_OGG_VORBIS = {
    0xBCA934C5, 0x8BF8, 0x4240, {0xB4, 0x12, 0xDD, 0x3B, 0x2C, 0x78, 0x7E, 0x94}};
// {1ED75155-991B-416A-B1DE-DAD4A62FF139}
inline constexpr GUID AUDIO_FILE_TYPE_WMA = {
    0x1ED75155, 0x991B, 0x416A, {0xB1, 0xDE, 0xDA, 0xD4, 0xA6, 0x2F, 0xF1, 0x39}};
// {B2A21E65-AB7C-4A27-9A61-522C83121C19}
inline constexpr GUID AUDIO_FILE_TYPE_MP3 = {
    0xB2A21E65, 0xAB7C, 0x4A27, {0x9A, 0x61, 0x52, 0x2C, 0x83, 0x12, 0x1C, 0x19}};

// The writer also answers ITagWriter, from this interface as from the filter.
struct IAudioWriterControl : public IUnknown
{
    // 3: the file type (AUDIO_FILE_TYPE_*), while the inputs are not
    // connected; the default is WAV. E_NOTIMPL for a type the writer cannot
    // write, E_INVALIDARG for an unknown one.
    virtual HRESULT STDMETHODCALLTYPE SetOutputFormat(GUID format) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot4() = 0;
    // 5: deletes the file begun under the current name without giving it
    // that name, runs completed or not; S_FALSE when there is none.
    // VFW_E_NOT_STOPPED while running.
    virtual HRESULT STDMETHODCALLTYPE DiscardFile() = 0;
    // 6: the bytes written into the current file so far (0 without one).
    virtual HRESULT STDMETHODCALLTYPE GetOutputSize(LONGLONG* bytes) = 0;
    // 7: completes the file of the runs that reached the end of their
    // stream; S_FALSE when there is none. VFW_E_NOT_STOPPED while running.
    virtual HRESULT STDMETHODCALLTYPE FinishFile() = 0;
};
