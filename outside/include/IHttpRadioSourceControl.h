// The private interface of the "Http Radio" source filter: it streams an
// internet-radio station over HTTP (with in-stream titles), offers the audio
// on its output pin and records it into files, one per title. Callers drive
// it by slot position; the three IUnknown methods are slots 0 to 2.
#pragma once

#include <dshow.h>

struct ContentInfo;

// {D5812EF0-F6AD-4BD5-A08B-9463F58A945F}
inline constexpr CLSID CLSID_HttpRadioSource = {
    0xD5812EF0, 0xF6AD, 0x4BD5, {0xA0, 0x8B, 0x94, 0x63, 0xF5, 0x8A, 0x94, 0x5F}};

// {B585BCE0-F547-4BD6-B3E6-B93CF1879BD9}
inline constexpr IID IID_IHttpRadioSourceControl = {
    0xB585BCE0, 0xF547, 0x4BD6, {0xB3, 0xE6, 0xB9, 0x3C, 0xF1, 0x87, 0x9B, 0xD9}};

// The interface version that CheckVersion accepts.
#define HTTPRADIO_INTERFACE_VERSION 3

#pragma pack(push, 1)
struct DSLibHttpRadioStatus
{
    BYTE Started;         // the stream runs (connecting or connected)
    BYTE Connected;       // the station answered and its audio format is known
    BYTE Muted;           // not the filter's: the stream driver puts its mute flag here
    BYTE Recording;       // recording into files
    BYTE TitleRecording;  // recording only the title that plays
    BYTE Reserved[4];
};
#pragma pack(pop)
static_assert(sizeof(DSLibHttpRadioStatus) == 9, "the status record is 9 bytes");

// Called on the filter's thread with a record that lives for the call only.
typedef LONG(CALLBACK* HttpRadioEventCallback)(const ContentInfo* record, void* user);

// Modes of SetTrackSplitting.
enum : LONG {
    HTTPRADIO_SPLIT_BY_TITLE = 0,    // a file per stream title (value unused)
    HTTPRADIO_SPLIT_BY_SECONDS = 1,  // a file per value seconds
    HTTPRADIO_SPLIT_BY_KB = 2,       // a file per value kilobytes
};

struct IHttpRadioSourceControl : public IUnknown
{
    // 3: fills the 9-byte record.
    virtual HRESULT STDMETHODCALLTYPE GetStatus(DSLibHttpRadioStatus* status) = 0;
    // 4: the event callback and its user value (null turns events off); the
    // two leading values are reserved (0). Once it returns, the previous
    // callback is not called again.
    virtual HRESULT STDMETHODCALLTYPE SetCallback(LONG_PTR reserved1, LONG_PTR reserved2,
                                                  HttpRadioEventCallback callback, void* user) = 0;
    // 5: the filter sets ready when a Start has connected the stream (or at
    // once when it is connected); it does not use stop, which is the caller's.
    virtual HRESULT STDMETHODCALLTYPE SetEvents(HANDLE ready, HANDLE stop) = 0;
    // 6: how long connecting and the answer may take, and how long the stream
    // may stall before it counts as lost (defaults 15000 and 15000 ms).
    virtual HRESULT STDMETHODCALLTYPE SetTimeouts(DWORD connectMs, DWORD stallMs) = 0;
    // 7: the file name used where the stream gives no title.
    virtual HRESULT STDMETHODCALLTYPE SetDefFileName(LPCSTR name) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot8() = 0;
    // 9: HTTPRADIO_SPLIT_BY_*; the value in seconds or kilobytes.
    virtual HRESULT STDMETHODCALLTYPE SetTrackSplitting(LONG mode, LONG value) = 0;
    // 10: on 1 with titleOnly 0 records every title; on 1 with titleOnly 1
    // records the title that plays (from its start when temporary copies are
    // kept) and stops at its end; on 0 stops recording.
    virtual HRESULT STDMETHODCALLTYPE SwitchRecording(LONG on, BYTE titleOnly) = 0;
    // 11: field '1' (artist, %1) or '2' (title, %2) must contain the text, or
    // with negate 1 must not; a title is recorded when it meets one of the
    // "contains" rules (if any) and every "does not contain" rule. Field 0
    // removes every rule.
    virtual HRESULT STDMETHODCALLTYPE SetStreamFilterRule(char field, LPCSTR text, LONG negate) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot12() = 0;
    // 13: the folder the recordings go into and the pattern of their names
    // below it: %1, %2 and %3 are the parts of the stream title; "\" makes
    // sub-folders.
    virtual HRESULT STDMETHODCALLTYPE SetPathForSaving(LPCSTR folder, LPCSTR pattern) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot14() = 0;
    // 15: how a stream title splits into %1, %2 and %3 ("%1 - %2").
    virtual HRESULT STDMETHODCALLTYPE SetStreamTitlePattern(LPCSTR pattern) = 0;
    // 16: seconds before a title change that the next title's file starts
    // with, and seconds after it that the previous title's file goes on.
    virtual HRESULT STDMETHODCALLTYPE SetPreceedingSucceedingTime(LONG preceding, LONG succeeding) = 0;
    // 17: the station's address ("http://host[:port]/path").
    virtual HRESULT STDMETHODCALLTYPE SetUrl(LPCSTR url) = 0;
    // 18: starts streaming on the filter's own thread (S_OK also when it
    // streams already).
    virtual HRESULT STDMETHODCALLTYPE StartStream() = 0;
    // 19: stops streaming and recording; returns when the thread has ended.
    // Not to be called from the event callback.
    virtual HRESULT STDMETHODCALLTYPE StopStream() = 0;
    // 20: keeps a temporary copy of the title that plays, for a recording
    // that starts in the middle of it.
    virtual HRESULT STDMETHODCALLTYPE SetSaveTempCopies(LONG keep) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot21() = 0;
    // 22: titles that contain one of the "|"-separated texts are not
    // recorded; position -1 (no other) appends them to the list.
    virtual HRESULT STDMETHODCALLTYPE AddIgnoreListEntry(LPCSTR texts, LONG position) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot23() = 0;
    virtual HRESULT STDMETHODCALLTYPE ReservedSlot24() = 0;
    // 25: S_OK for HTTPRADIO_INTERFACE_VERSION, S_FALSE for any other.
    virtual HRESULT STDMETHODCALLTYPE CheckVersion(LONG version) = 0;
    // 26: the User-Agent sent to the station.
    virtual HRESULT STDMETHODCALLTYPE SetClientName(LPCSTR name) = 0;
};
