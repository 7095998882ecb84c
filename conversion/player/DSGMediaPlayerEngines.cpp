// The engines the player window makes for its sources.
#include "DSGMediaPlayer.h"

#include "DSGDvdPlayer.h"

#include <new>

std::unique_ptr<DSGFileEngine> CDSGMediaPlayer::CreateFileEngine(HWND, const Gdiplus::Rect&)
{
    return nullptr;
}

std::unique_ptr<DSGDiscEngine> CDSGMediaPlayer::CreateDiscEngine()
{
    return std::unique_ptr<DSGDiscEngine>(new (std::nothrow) CDSGDvdPlayer());
}
