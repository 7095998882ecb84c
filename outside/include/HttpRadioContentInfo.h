// The event record of the "Http Radio" source filter: 77,869 bytes that the
// filter fills and hands to the registered callback on its own thread. Texts
// are zero-terminated 8-bit strings in fixed slots (the track, meta and file
// texts start 4 bytes into their slots); numbers are little-endian 32-bit
// values. The program adds its readers in ContentInfo (radio/ContentInfo.h).
#pragma once

#include <windows.h>

#include <cstddef>

// Event codes of the record's CallbackCode.
enum RadioEventCode : DWORD {
    RADIO_EVENT_INITIALIZING = WM_USER + 202,  // 1226: the filter starts
    RADIO_EVENT_META_INFO = 1227,              // the first stream title after connecting
    RADIO_EVENT_CONNECTED = 1228,              // station texts, bit rate, channels, sample rate filled
    RADIO_EVENT_DISCONNECTED = 1229,           // the stream dropped or stalled after connecting
    RADIO_EVENT_STOPPED = 1230,                // the filter's stream ended; nothing more follows
    RADIO_EVENT_TITLE_CHANGED = 1231,
    RADIO_EVENT_TITLE_CLEARED = 1232,
    RADIO_EVENT_STORING_FILE = 1233,       // a recording file was opened (StoringFile 1)
    RADIO_EVENT_RECORDING_STOPPED = 1234,  // TitleRecording: whether title recording still runs
    RADIO_EVENT_TITLE_STORED = 1235,       // a recording file was completed
    RADIO_EVENT_TITLE_SKIPPED = 1236,      // a title fell to the ignore list or the title filter
    RADIO_EVENT_VALUES = 1237,             // a recording file failed: ValueA the Windows error

    RADIO_ERROR_FIRST = 1264,
    RADIO_ERROR_CONNECTION_BROKEN = 1267,                  // the host cannot be reached
    RADIO_ERROR_DISCONNECTED = 1268,                       // the answer broke off in its headers
    RADIO_ERROR_CONNECTION_TIMEOUT = 1271,                 // no connection or no answer in time
    RADIO_ERROR_STATION_NOT_AVAILABLE = 1275,              // the connection was refused
    RADIO_ERROR_STATION_NOT_AVAILABLE_2 = 1281,            // closed without an answer
    RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE = 1283,    // 404
    RADIO_ERROR_STATION_CURRENTLY_NOT_AVAILABLE_2 = 1284,  // any other refusal of the request
    // Never sent by the filter: the program's event callback puts it into a copy.
    RADIO_ERROR_BANDWIDTH_EXCEEDED = 1285,
    RADIO_ERROR_SERVER_FULL = 1287,         // "ICY 400 Server Full" or 503
    RADIO_ERROR_UNSUPPORTED_FORMAT = 1288,  // neither MPEG layer 3 nor PCM
    RADIO_ERROR_STREAM_CORRUPT = 1317,      // no audio frame found in the data
    RADIO_ERROR_LAST = 1323,
};

inline bool IsRadioErrorCode(DWORD code)
{
    return code >= RADIO_ERROR_FIRST && code <= RADIO_ERROR_LAST;
}

#pragma pack(push, 1)
struct ContentInfoFields
{
    enum : size_t { kTextSlot = 4080, kTrackTexts = 3, kSlotTextOffset = 4 };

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
    BYTE FileSlot[268];                 // 77584: the file's path 4 bytes in
    LONG ValueA;                        // 77852
    LONG ValueB;                        // 77856: event 1237 acts when A or B is not 0
    BYTE Reserved77860[3];              // 77860
    BYTE StoringFile;                   // 77863: event 1233, a file is being stored
    BYTE Reserved77864;                 // 77864
    BYTE TitleRecording;                // 77865: passed on by event 1234
    BYTE Reserved77866[2];              // 77866
    BYTE TitleInfo;                     // 77868: events 1227 and 1231 carry a stream title
};
#pragma pack(pop)

static_assert(sizeof(ContentInfoFields) == 77869, "the filter's record is 77,869 bytes");
static_assert(offsetof(ContentInfoFields, ContentType) == 12240, "content type");
static_assert(offsetof(ContentInfoFields, BitrateText) == 16320, "bit-rate text");
static_assert(offsetof(ContentInfoFields, Bitrate) == 28560, "bit rate");
static_assert(offsetof(ContentInfoFields, SampleRate) == 28568, "sample rate");
static_assert(offsetof(ContentInfoFields, TrackSlots) == 28600, "track texts");
static_assert(offsetof(ContentInfoFields, MetaSlot) == 69400, "meta text");
static_assert(offsetof(ContentInfoFields, CallbackCode) == 77568, "event code");
static_assert(offsetof(ContentInfoFields, FileSlot) == 77584, "file name");
static_assert(offsetof(ContentInfoFields, ValueA) == 77852, "value A");
static_assert(offsetof(ContentInfoFields, StoringFile) == 77863, "storing flag");
static_assert(offsetof(ContentInfoFields, TitleRecording) == 77865, "title-recording byte");
static_assert(offsetof(ContentInfoFields, TitleInfo) == 77868, "title flag");
