// The preview player's records: its play states, the kinds of its buttons,
// the look an owner page hands it, the notification its owner hears and the
// file segments it plays.
#pragma once

#include <afxwin.h>

#include <objidl.h>
#include <gdiplus.h>

#include <array>
#include <vector>

enum PlayerState : int {
    NoFile = 0,
    Playing = 1,
    Paused = 2,
    Stopped = 3,
};

// The kinds of the bar's entries, as PlayerButtonKind::Play.
struct PlayerButtonKind
{
    enum : int {
        VolumeOn = 0,
        VolumeOff = 1,
        Play = 2,
        Stop = 3,
        Pause = 4,
        PreviousFrame = 5,
        NextFrame = 6,
        FullScreen = 7,
        Snapshot = 8,
        None = 10,
        Separator = 11,
    };
};

// The kinds that have a picture (VolumeOn to Snapshot).
constexpr int DSG_PICTURE_KINDS = 9;

// The player's resources: pictures ("PNG") and texts.
enum : UINT {
    IDP_PLAYER_THUMB = 25300,
    IDP_PLAYER_BAR_LEFT = 25301,
    IDP_PLAYER_BAR_MIDDLE = 25302,
    IDP_PLAYER_BAR_RIGHT = 25303,
    IDP_PLAYER_SEEK_LEFT = 25304,
    IDP_PLAYER_SEEK_MIDDLE = 25305,
    IDP_PLAYER_SEEK_RIGHT = 25306,
    IDP_PLAYER_FULLSCREEN = 25307,
    IDP_PLAYER_VOLUME_ON = 25308,
    IDP_PLAYER_VOLUME_OFF = 25309,
    IDP_PLAYER_PLAY = 25310,
    IDP_PLAYER_STOP = 25311,
    IDP_PLAYER_PAUSE = 25312,
    IDP_PLAYER_PREVIOUS_FRAME = 25313,
    IDP_PLAYER_NEXT_FRAME = 25314,
    IDP_PLAYER_SNAPSHOT = 25339,

    IDS_PLAYER_PLAYING = 25315,
    IDS_PLAYER_PAUSED = 25316,
    IDS_PLAYER_STOPPED = 25317,
    IDS_PLAYER_NO_FILE = 25318,
    IDS_PLAYER_TITLE_CHAPTER = 25330,
    IDS_PLAYER_TITLE = 25331,
    IDS_PLAYER_LOADING = 25332,
    IDS_PLAYER_TRACK = 25334,
    IDS_PLAYER_AUDIO_CD = 25336,

    IDS_PLAYER_TIP_STOP = 30262,
    IDS_PLAYER_TIP_PAUSE = 30264,
    IDS_PLAYER_TIP_PLAY = 30265,
    IDS_PLAYER_TIP_PREVIOUS_FRAME = 32794,
    IDS_PLAYER_TIP_NEXT_FRAME = 32795,
    IDS_PLAYER_TIP_START_MARKER = 32796,
    IDS_PLAYER_TIP_END_MARKER = 32797,
    IDS_PLAYER_TIP_SNAPSHOT = 32798,
    IDS_PLAYER_TIP_VOLUME_ON = 32799,
    IDS_PLAYER_TIP_VOLUME_OFF = 32800,
    IDS_PLAYER_TIP_FULLSCREEN = 32801,
};

// The owner's choice of look and buttons; the constructor gives the defaults.
struct DSGPlayerAppearance
{
    DSGPlayerAppearance();

    Gdiplus::ARGB titleBackColor = 0xFF000000;
    Gdiplus::ARGB videoBackColor = 0xFF000000;
    Gdiplus::ARGB statusBackColor = 0xFF000000;
    Gdiplus::ARGB videoFrameColor = 0xFFD3D3D3;
    Gdiplus::ARGB titleTextColor = 0xFFFFFFFF;
    Gdiplus::ARGB statusTextColor = 0xFFFFFFFF;
    Gdiplus::ARGB segmentMarkColor = 0xFF6495ED;
    // Left cap, middle piece, right cap.
    std::array<UINT, 3> seekImageIds = {IDP_PLAYER_SEEK_LEFT, IDP_PLAYER_SEEK_MIDDLE, IDP_PLAYER_SEEK_RIGHT};
    // Normal, hot and pressed side by side.
    UINT thumbImageId = IDP_PLAYER_THUMB;
    std::array<UINT, 3> barImageIds = {IDP_PLAYER_BAR_LEFT, IDP_PLAYER_BAR_MIDDLE, IDP_PLAYER_BAR_RIGHT};
    // By kind, VolumeOn to Snapshot.
    std::array<UINT, DSG_PICTURE_KINDS> buttonImageIds;
    bool showTitle = true;
    bool showVideo = true;
    bool showStatus = true;
    bool showSeekBar = true;
    bool showSegmentMarks = true;
    bool showFrameStep = true;
    // The frame-step buttons set the markers without Ctrl.
    bool markerMode = false;
    // The full-screen button at the bar's right end instead of in the status row.
    bool fullScreenAtRight = false;
    bool showSnapshot = false;
    // The file the snapshot command writes.
    CString snapshotPath;
    int separatorWidth = 10;
    int statusHeight = 18;
    // The bar from left to right, and the tooltip text of each entry (0: none).
    std::vector<int> buttonKinds;
    std::vector<UINT> toolTipIds;
};

// What the owner hears. Codes 0 and 2 carry no positions.
enum : int {
    DSG_NOTIFY_STATE_CHANGED = 0,
    DSG_NOTIFY_POSITION = 1,
    DSG_NOTIFY_SEGMENT_CHANGED = 2,
    DSG_NOTIFY_START_MARKER = 3,
    DSG_NOTIFY_END_MARKER = 4,
    DSG_NOTIFY_BOTH_MARKERS = 5,
};

struct DSGPlayerNotification
{
    int code;
    int reserved;  // always -1
    // The state (code 0), else the segment index (0 for a disc).
    int value;
    // 100-ns units: the position in the current file and from the current segment's start.
    LONGLONG positionA;
    LONGLONG positionB;
};

// The owner's callback; its result is ignored. It copies what it keeps.
typedef int (*DSGPlayerNotify)(void* pUserData, const DSGPlayerNotification* pNotification);

struct DSGPlayerSegment
{
    CString path;
    // 100-ns units; KOR_REFTIME_NOT_SET for the file's start or end.
    LONGLONG start;
    LONGLONG stop;
    int reserved = 0;
};
