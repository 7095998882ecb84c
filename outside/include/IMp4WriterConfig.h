// The private interfaces of the "PW Mp4 Writer" filter (MP4, PSP, 3GPP and
// 3GPP2 files; the file name comes through IFileSinkFilter). Slot positions
// count the three IUnknown methods first.
//
// Split files: the first part has the file's own name, the next ones the name
// with "(2)", "(3)" ... before the extension.
#pragma once

#include <objbase.h>

// {DC7A83FB-BA7E-4174-9A0D-0149393DDDD6}
inline constexpr IID IID_IMp4WriterConfig = {
    0xDC7A83FB, 0xBA7E, 0x4174, {0x9A, 0x0D, 0x01, 0x49, 0x39, 0x3D, 0xDD, 0xD6}};
// {4E968683-F040-41D2-B1DA-0D35881C499C}
inline constexpr IID IID_IMp4WriterMetadata = {
    0x4E968683, 0xF040, 0x41D2, {0xB1, 0xDA, 0x0D, 0x35, 0x88, 0x1C, 0x49, 0x9C}};

// The file types of SetFileType.
enum Mp4WriterFileType : LONG {
    MP4_FILE_MP4 = 1,
    MP4_FILE_3GPP = 2,
    MP4_FILE_PSP = 3,
    MP4_FILE_3GPP2 = 4,
    MP4_FILE_3GPP2_VODAFONE = 5,  // written as 3GPP
    MP4_FILE_3GPP_DOCOMO = 6,
};

struct IMp4WriterConfig : public IUnknown
{
    // 3: the file type; MP4 at first.
    virtual HRESULT STDMETHODCALLTYPE GetFileType(LONG* type) = 0;
    // 4: the file type (Mp4WriterFileType) of the next file; E_INVALIDARG for another value.
    virtual HRESULT STDMETHODCALLTYPE SetFileType(LONG type) = 0;
    // 5: the split size set.
    virtual HRESULT STDMETHODCALLTYPE GetSplitSize(LONGLONG* bytes) = 0;
    // 6: a new part begins (at a key frame) once the current one holds this
    // many bytes; 0 or less writes one file.
    virtual HRESULT STDMETHODCALLTYPE SetSplitSize(LONGLONG bytes) = 0;
    // 7: whether hint tracks were asked for.
    virtual HRESULT STDMETHODCALLTYPE GetHintTracks(BOOL* on) = 0;
    // 8: hint tracks for streaming servers: the files begun afterwards get
    // an RTP hint track for each media track.
    virtual HRESULT STDMETHODCALLTYPE SetHintTracks(BOOL on) = 0;
    // 9: a chapter from this time (100-ns units, from the file's start) to the
    // next one or the end; marks may come in any order, a time given twice
    // counts once. Chapters reach a file that is begun after they were given.
    virtual HRESULT STDMETHODCALLTYPE AddChapter(LONGLONG time) = 0;
};

struct IMp4WriterMetadata : public IUnknown
{
    // 3: forgets every text given.
    virtual HRESULT STDMETHODCALLTYPE ClearMetadata() = 0;
    // 4 to 13: reserved, E_NOTIMPL.
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved13() = 0;
    // 14 to 16: the artist, title and comment (program's narrow text; an
    // empty text removes the field). Texts reach a file begun after them.
    virtual HRESULT STDMETHODCALLTYPE SetArtist(LPCSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetTitle(LPCSTR text) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetComment(LPCSTR text) = 0;
};
