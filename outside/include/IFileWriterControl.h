// The private interfaces of the "PW AVI WriterMs" filter (AVI, ASF and WMV
// files; the file name comes through IFileSinkFilter2). Callers drive them by
// slot position; the three IUnknown methods are slots 0 to 2.
//
// Split files: the first part has the file's own name, the next ones the name
// with "(2)", "(3)" ... before the extension ("clip.avi", "clip(2).avi").
#pragma once

#include <objbase.h>

// {AF8CE153-0BA9-4C5C-8E83-6A2B1CB1345F}
inline constexpr IID IID_IFileWriterType = {
    0xAF8CE153, 0x0BA9, 0x4C5C, {0x8E, 0x83, 0x6A, 0x2B, 0x1C, 0xB1, 0x34, 0x5F}};
// {E6140CF9-5A7B-48CC-82C1-55FAD617CC86}
inline constexpr IID IID_IFileWriterSplit = {
    0xE6140CF9, 0x5A7B, 0x48CC, {0x82, 0xC1, 0x55, 0xFA, 0xD6, 0x17, 0xCC, 0x86}};
// {BF78522F-BB81-40B4-9F64-7FB7A2BB279B}
inline constexpr IID IID_IFileWriterCounters = {
    0xBF78522F, 0xBB81, 0x40B4, {0x9F, 0x64, 0x7F, 0xB7, 0xA2, 0xBB, 0x27, 0x9B}};
// {6F8437C2-0D71-46E7-BBB0-5A3FFCEAA45E}
inline constexpr IID IID_IFileWriterSampleCounters = {
    0x6F8437C2, 0x0D71, 0x46E7, {0xBB, 0xB0, 0x5A, 0x3F, 0xFC, 0xEA, 0xA4, 0x5E}};

// The containers of SetContainer.
enum FileWriterContainer : LONG {
    FILE_WRITER_AVI = 1,
    FILE_WRITER_ASF = 3,
    FILE_WRITER_WMV = 4,
};

struct IFileWriterType : public IUnknown
{
    // 3: the container (FILE_WRITER_*); AVI at first.
    virtual HRESULT STDMETHODCALLTYPE GetContainer(LONG* container) = 0;
    // 4: the container, while no input is connected (VFW_E_ALREADY_CONNECTED
    // otherwise); E_INVALIDARG for an unknown value.
    virtual HRESULT STDMETHODCALLTYPE SetContainer(LONG container) = 0;
};

struct IFileWriterSplit : public IUnknown
{
    // 3: a new part begins (at a key frame) once the current one holds this
    // many bytes; 0 or less writes one file.
    virtual HRESULT STDMETHODCALLTYPE SetSplitSize(LONGLONG bytes) = 0;
    // 4: the split size set.
    virtual HRESULT STDMETHODCALLTYPE GetSplitSize(LONGLONG* bytes) = 0;
    // 5: the parts of the current output so far (1 while the first is written,
    // 0 before any file is begun).
    virtual HRESULT STDMETHODCALLTYPE GetPartCount(LONG* parts) = 0;
    // 6 to 17: reserved, E_NOTIMPL.
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved14() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved15() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved16() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved17() = 0;
    // 18: completes the file of the runs that reached the end of their
    // streams and gives it its name; S_FALSE when there is none,
    // VFW_E_NOT_STOPPED while the graph runs.
    virtual HRESULT STDMETHODCALLTYPE FinishFile() = 0;
};

struct IFileWriterCounters : public IUnknown
{
    // 3: the bytes written into the current output so far, all parts together.
    virtual HRESULT STDMETHODCALLTYPE GetBytesWritten(LONGLONG* bytes) = 0;
};

struct IFileWriterSampleCounters : public IUnknown
{
    // 3: the samples that input pin `pin` has written into the current output.
    virtual HRESULT STDMETHODCALLTYPE GetSamplesWritten(LONGLONG* samples, LONG pin) = 0;
};
