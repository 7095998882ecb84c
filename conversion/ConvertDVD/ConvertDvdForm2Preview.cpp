// The preview: a title or chapter chosen in the grid is handed to the player
// after a short delay, so that a quick run of clicks opens it once.
#include "ConvertDvdForm2.h"
#include "ConvertDvdForm2Timers.h"

#include <DSLibDvdAudioJob.h>
#include <KorTrace.h>

namespace {

const UINT kPreviewDelayMs = 100;

}  // namespace

void CConvertDvdForm2::SchedulePreview(int title, int chapter, int streamId)
{
    m_previewTitle = title;
    m_previewChapter = chapter;
    m_previewStream = streamId;
    SetTimer(kPreviewTimer, kPreviewDelayMs, nullptr);
}

void CConvertDvdForm2::OpenPreview()
{
    KillTimer(kPreviewTimer);
    const CConvertInfoOld* entry = m_titles.GetFirstEntry();
    if (entry == nullptr || m_previewTitle < 0)
        return;
    m_playerTitle = m_previewTitle;
    m_player.OpenDisc(entry->m_strPath, m_previewTitle, m_previewChapter, -1, -1);
    if (entry->m_sourceKind == DSLIB_SOURCE_AUDIO_CD)
        m_player.discKind = entry->m_sourceKind;
    m_player.SelectAudioStream(m_previewStream);
}

void CConvertDvdForm2::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kPreviewTimer) {
        if (m_initialised)
            OpenPreview();
        return;
    }
    if (!OnSourceTimer(nIDEvent))
        OnRunTimer(nIDEvent);
}

int CConvertDvdForm2::OnPlayerNotify(void* pUserData, const DSGPlayerNotification*)
{
    if (dynamic_cast<CConvertDvdForm2*>(static_cast<CObject*>(pUserData)) == nullptr) {
        KorTrace(-1, "The extraction page's player callback got no page\n");
        return E_UNEXPECTED;
    }
    return 0;
}
