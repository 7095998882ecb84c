// The engines the player window makes for its sources.
#include "DSGMediaPlayer.h"

std::unique_ptr<DSGFileEngine> CDSGMediaPlayer::CreateFileEngine(HWND, const Gdiplus::Rect&)
{
    return nullptr;
}

std::unique_ptr<DSGDiscEngine> CDSGMediaPlayer::CreateDiscEngine()
{
    return nullptr;
}
