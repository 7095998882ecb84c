// The preview player's file engine: the media library's batch player, with
// the video record of the segment it plays and the owner told when playback
// enters another segment.
#pragma once

#include "DSGPlayerEngines.h"

#include <DSLibBatchPlayer.h>

class CDSGPlayerLogic;

class CDSGBatchPlayer : public CDSLibBatchPlayer, public DSGFileEngine
{
public:
    // The picture shows in a child of the video window at the origin with the size.
    CDSGBatchPlayer(CDSGPlayerLogic* owner, HWND videoWindow, const LONG* origin, const LONG* size);
    ~CDSGBatchPlayer() override;

    // Whether the engine answered all four of its interfaces.
    bool IsComplete() const { return controls != nullptr; }

    IDSLibBaseControls* Controls() const override { return controls; }
    IDSLibSegmentsContols* Segments() const override { return segments; }
    IDSLibBaseAudioRenderer* AudioRenderer() const override { return audioRenderer; }
    IDSLibBaseVideoRenderer* VideoRenderer() const override { return videoRenderer; }
    // E_FAIL without a segment list.
    HRESULT LoadSegmentInfo(int index) override;
    const DSLibVideoStreamInfo& VideoInfo() const override { return videoInfo; }
    // The segment whose record VideoInfo holds, -1 before the first.
    int LoadedSegment() const { return currentSegment; }

    // The segment list's callback, on the player's thread: loads the
    // segment's record and, while the owner plays, tells it.
    static LONG CALLBACK OnSegmentChanged(int index, LONG_PTR user);

private:
    void ReleaseInterfaces();

    IDSLibBaseControls* controls = nullptr;
    IDSLibSegmentsContols* segments = nullptr;
    IDSLibBaseAudioRenderer* audioRenderer = nullptr;
    IDSLibBaseVideoRenderer* videoRenderer = nullptr;
    DSLibVideoStreamInfo videoInfo = {};
    int currentSegment = -1;
    CDSGPlayerLogic* owner;
};
