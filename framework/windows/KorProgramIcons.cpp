/*
 * Loads icons on demand and keeps them in one object for the whole process. The pair from the
 * program file is guarded by a once flag, the resource icons by a mutex around their map, so calls
 * may come from different threads. Callers get bare handles that stay owned here.
 */
#include "KorProgramIcons.h"

#include "KorHandle.h"
#include "KorProcessPath.h"

#include <afx.h>

#include <map>
#include <mutex>

namespace {

class ProgramIcons
{
public:
    HICON FileIcon(bool bSmall)
    {
        // Both sizes are extracted together on the first request, whichever size was asked for,
        // and not tried again.
        std::call_once(m_fileIconsOnce, [this] {
            HICON hLarge = nullptr, hSmall = nullptr;
            ::ExtractIconExA(KorGetCurrentProcessPath(), 0, &hLarge, &hSmall, 1);
            m_fileIcons[0].Reset(hLarge);
            m_fileIcons[1].Reset(hSmall);
        });
        return m_fileIcons[bSmall ? 1 : 0].Get();
    }

    HICON ResourceIcon(UINT nIconId)
    {
        // Held during the load as well, so two threads asking for the same id cannot both load it.
        std::lock_guard<std::mutex> lock(m_lock);
        KorIcon& icon = m_resources[nIconId];
        if (!icon)
            icon.Reset(static_cast<HICON>(
                ::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIconId), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE)));
        return icon.Get();
    }

private:
    std::once_flag m_fileIconsOnce;
    KorIcon m_fileIcons[2];
    std::mutex m_lock;
    std::map<UINT, KorIcon> m_resources;
};

// Built by the first caller of any thread; destroyed, with every icon, at exit.
ProgramIcons& Icons()
{
    static ProgramIcons icons;
    return icons;
}

}  // namespace

HICON CKorProgramIcons::GetFileIcon(bool bSmall)
{
    return Icons().FileIcon(bSmall);
}

HICON CKorProgramIcons::GetResourceIcon(UINT nIconId)
{
    return Icons().ResourceIcon(nIconId);
}
