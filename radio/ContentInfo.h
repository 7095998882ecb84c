// The event record of the internet-radio source filter: 77,869 bytes filled
// by the filter and handed to the station's callback on the filter's thread.
// Texts are zero-terminated 8-bit strings in fixed slots; numbers are
// little-endian 32-bit values. Slots this program does not read are kept as
// bytes and passed through whole.
#pragma once

#include <afx.h>

#include <cstddef>
#include <memory>

// Event codes of ContentInfo::CallbackCode.
enum RadioEventCode : DWORD {
    RADIO_EVENT_INITIALIZING = WM_USER + 202,  // 1226
    RADIO_EVENT_META_INFO = 1227,
    RADIO_EVENT_CONNECTED = 1228,
    RADIO_EVENT_DISCONNECTED = 1229,
    RADIO_EVENT_STOPPED = 1230,
    RADIO_EVENT_TITLE_CHANGED = 1231,
    RADIO_EVENT_TITLE_CLEARED = 1232,
    RADIO_EVENT_STORING_FILE = 1233,
    RADIO_EVENT_RECORDING_STOPPED = 1234,
    RADIO_EVENT_TITLE_STORED = 1235,
    RADIO_EVENT_TITLE_SKIPPED = 1236,
    RADIO_EVENT_VALUES = 1237,

    RADIO_ERROR_FIRST = 1264,
    RADIO_ERROR_CONNECTION_BROKEN = 1267,
    RADIO_ERROR_DISCONNECTED = 1268,
    RADIO_ERROR_CONNECTION_TIMEOUT = 1271,
    RADIO_ERROR_STATION_NOT_AVAILABLE = 1275,
    RADIO_ERROR_STATION_NOT_AVAILABLE_2 = 1281,
    RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE = 1283,
    RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2 = 1284,
    // Never sent by the filter: the event callback puts it into a copy.
    RADIO_ERROR_BANDWIDTH_EXCEEDED = 1285,
    RADIO_ERROR_SERVER_FULL = 1287,
    RADIO_ERROR_UNSUPPORTED_FORMAT = 1288,
    RADIO_ERROR_LAST = 1323,
};

inline bool IsRadioErrorCode(DWORD code)
{
    return code >= RADIO_ERROR_FIRST && code <= RADIO_ERROR_LAST;
}

#pragma pack(push, 1)
struct ContentInfo
{
    enum : size_t { kTextSlot = 4080, kTrackTexts = 3 };

    char StationName[kTextSlot];        // 0
    char Genre[kTextSlot];              // 4080
    BYTE Reserved8160[kTextSlot];       // 8160
    char ContentType[kTextSlot];        // 12240: "audio/mpeg" for MP3
    char BitrateText[kTextSlot];        // 16320
    BYTE Reserved20400[2 * kTextSlot];  // 20400
    LONG Bitrate;                       // 28560: Kbit/s
    LONG Channels;                      // 28564
    LONG SampleRate;                    // 28568: Hz
    BYTE Lock[24];                      // 28572: the filter's lock in its 32-bit layout
    DWORD Reserved28596;                // 28596
    BYTE TrackSlots[10][kTextSlot];     // 28600: a text 4 bytes into each of the first three
    BYTE MetaSlot[kTextSlot];           // 69400: its text 4 bytes in
    BYTE Reserved73480[kTextSlot];      // 73480
    DWORD Reserved77560[2];             // 77560
    DWORD CallbackCode;                 // 77568: RadioEventCode
    BYTE Reserved77572[12];             // 77572
    BYTE FileSlot[268];                 // 77584: the stored file's name 4 bytes in
    LONG ValueA;                        // 77852
    LONG ValueB;                        // 77856: event 1237 acts when A or B is not 0
    BYTE Reserved77860[3];              // 77860
    BYTE StoringFile;                   // 77863: event 1233, a file is being stored
    BYTE Reserved77864;                 // 77864
    BYTE TitleRecording;                // 77865: passed on by event 1234
    BYTE Reserved77866[2];              // 77866
    BYTE TitleInfo;                     // 77868: read by events 1227 and 1231

    // The texts, each cut at its slot's end when the filter left it unterminated.
    CString GetStationName() const;
    CString GetGenre() const;
    CString GetContentType() const;
    CString GetBitrateText() const;
    // Track text 0, 1 or 2.
    CString GetTrackText(int index) const;
    CString GetMetaText() const;
    CString GetFileText() const;
};
#pragma pack(pop)

static_assert(sizeof(ContentInfo) == 77869, "the filter's record is 77,869 bytes");
static_assert(offsetof(ContentInfo, ContentType) == 12240, "content type");
static_assert(offsetof(ContentInfo, BitrateText) == 16320, "bit-rate text");
static_assert(offsetof(ContentInfo, Bitrate) == 28560, "bit rate");
static_assert(offsetof(ContentInfo, SampleRate) == 28568, "sample rate");
static_assert(offsetof(ContentInfo, TrackSlots) == 28600, "track texts");
static_assert(offsetof(ContentInfo, MetaSlot) == 69400, "meta text");
static_assert(offsetof(ContentInfo, CallbackCode) == 77568, "event code");
static_assert(offsetof(ContentInfo, FileSlot) == 77584, "file name");
static_assert(offsetof(ContentInfo, ValueA) == 77852, "value A");
static_assert(offsetof(ContentInfo, StoringFile) == 77863, "storing flag");
static_assert(offsetof(ContentInfo, TitleRecording) == 77865, "title-recording byte");
static_assert(offsetof(ContentInfo, TitleInfo) == 77868, "title flag");

// The copies of records that the event callback posts to the radio page.
using ContentInfoCopy = std::unique_ptr<ContentInfo>;
// Takes back the copy that a posted message carries in its wParam; the copy
// is freed when the result goes.
inline ContentInfoCopy TakePostedContentInfo(WPARAM wParam)
{
    return ContentInfoCopy(reinterpret_cast<ContentInfo*>(wParam));
}
