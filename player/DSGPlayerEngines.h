// What the preview player uses of its two engines: the file engine plays a
// list of file segments as one timeline, the disc engine a DVD title or
// chapter or an audio-CD track. The player deletes the engine it created.
#pragma once

// The MFC layer goes before the system's DirectShow headers.
#include <afxwin.h>

#include <DSLibBaseControls.h>
#include <DSLibBaseFileSource.h>
#include <DSLibRendererInterfaces.h>
#include <DSLibSegmentsControl.h>
#include <DSLibStreamInfo.h>
#include <IDvdPlusControls2.h>

// The DirectShow headers bring windowsx.h, whose macro would hide CWnd::SubclassWindow.
#undef SubclassWindow

class DSGFileEngine
{
public:
    virtual ~DSGFileEngine() = default;

    // Run, stop, pause and positions on the timeline.
    virtual IDSLibBaseControls* Controls() const = 0;
    virtual IDSLibSegmentsContols* Segments() const = 0;
    virtual IDSLibBaseAudioRenderer* AudioRenderer() const = 0;
    virtual IDSLibBaseVideoRenderer* VideoRenderer() const = 0;
    // Reads the video record of the segment into VideoInfo.
    virtual HRESULT LoadSegmentInfo(int index) = 0;
    // Its size field is 0 until a segment's record was read.
    virtual const DSLibVideoStreamInfo& VideoInfo() const = 0;
};

class DSGDiscEngine
{
public:
    virtual ~DSGDiscEngine() = default;

    // A DVD-Video folder or an audio-CD drive or image; null closes the source.
    virtual HRESULT Open(LPCWSTR path) = 0;
    // Takes the renderers and shows the picture in a child of the window.
    virtual HRESULT ConnectRenderers(HWND videoWindow, POINT origin, SIZE size) = 0;
    // Reads the record of video stream 0 into VideoInfo.
    virtual HRESULT LoadVideoInfo() = 0;
    virtual HRESULT Play() = 0;
    virtual HRESULT Pause() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT SetPosition(LONGLONG position) = 0;
    // Either pointer may be null.
    virtual HRESULT GetPosition(LONGLONG* current, LONGLONG* duration) = 0;
    virtual IDvdPlusControls2* Navigation() = 0;
    virtual ISourceStreamSelector* StreamSelector() = 0;
    // Null until the renderers are connected.
    virtual IDSLibBaseAudioRenderer* AudioRenderer() const = 0;
    virtual IDSLibBaseVideoRenderer* VideoRenderer() const = 0;
    virtual const DSLibVideoStreamInfo& VideoInfo() const = 0;
};
