// The engines the player window makes for its sources.
#include "DSGMediaPlayer.h"

#include "DSGBatchPlayer.h"
#include "DSGDvdPlayer.h"

#include <new>

std::unique_ptr<DSGFileEngine> CDSGMediaPlayer::CreateFileEngine(HWND videoWindow, const Gdiplus::Rect& picture)
{
    const LONG origin[2] = {0, 0};
    const LONG size[2] = {picture.Width, picture.Height};
    std::unique_ptr<CDSGBatchPlayer> engine(new (std::nothrow) CDSGBatchPlayer(this, videoWindow, origin, size));
    // An engine without its interfaces is destroyed on return, and the caller gets null just as
    // when memory runs out.
    if (!engine || !engine->IsComplete())
        return nullptr;
    return engine;
}

std::unique_ptr<DSGDiscEngine> CDSGMediaPlayer::CreateDiscEngine()
{
    // Null only when memory runs out. The renderers come later, through ConnectRenderers.
    return std::unique_ptr<DSGDiscEngine>(new (std::nothrow) CDSGDvdPlayer());
}
