// The hidden format row: the format list, the quality slider and its text.
#include "ConvertDvdForm2.h"

#include "DvdAudioFormat.h"
#include "ExtractPageResource.h"

#include <ConversionProfileKeys.h>
#include <KorAppHelpers.h>

// Each row keeps its format code as item data, so the codes stay right when m_acmMp3 and m_lame
// change which rows are offered and shift their indexes.
void CConvertDvdForm2::FillFormatList()
{
    m_formatList.ResetContent();
    for (const ExtractFormatRow& row : ExtractFormatRows(m_acmMp3, m_lame))
        m_formatList.SetItemData(m_formatList.AddString(LoadModuleString(row.textId)),
                                 static_cast<DWORD_PTR>(row.data));
    m_formatList.SetCurSel(ExtractSelectedRow(m_settings.formatRow, m_formatList.GetCount()));
    // SetCurSel sends no CBN_SELCHANGE, so the handler is called here to bring the slider's range,
    // level and text in line with the row.
    OnFormatSelChange();
}

int CConvertDvdForm2::SelectedFormatData() const
{
    const int row = m_formatList.GetCurSel();
    // With no row selected GetCurSel gives CB_ERR, and -1 stands for no format.
    return row < 0 ? -1 : static_cast<int>(m_formatList.GetItemData(row));
}

void CConvertDvdForm2::OnFormatSelChange()
{
    m_settings.formatRow = m_formatList.GetCurSel();
    WriteSetting(kExtractFormatRowKey, m_settings.formatRow);
    const ExtractQualityRange range = ExtractQualityRangeFor(SelectedFormatData());
    m_qualitySlider.SetRange(range.low, range.high, TRUE);
    // The range must be set first and the level fitted to it before SetPos. The fitted level
    // replaces the stored one, so returning to the former format does not bring back a level that
    // was cut.
    StoreQuality(ExtractClampQuality(m_settings.quality, range));
    m_qualitySlider.SetPos(m_settings.quality);
    UpdateQualityText();
}

void CConvertDvdForm2::StoreQuality(int level)
{
    m_settings.quality = level;
    WriteSetting(kExtractQualityKey, level);
}

void CConvertDvdForm2::OnQualityReleased(NMHDR*, LRESULT* pResult)
{
    StoreQuality(m_qualitySlider.GetPos());
    UpdateQualityText();
    *pResult = 0;
}

void CConvertDvdForm2::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // Scrolling only refreshes the text; the level is stored in OnQualityReleased, so a drag does
    // not write the setting at each step.
    if (pScrollBar != nullptr && pScrollBar->GetSafeHwnd() == m_qualitySlider.GetSafeHwnd())
        UpdateQualityText();
    CWharfFormView::OnHScroll(nSBCode, nPos, pScrollBar);
}

DvdAudioFormat CConvertDvdForm2::ComputeAudioFormat() const
{
    DvdAudioFormat format;
    ::ComputeAudioFormat(SelectedFormatData(), m_qualitySlider.GetPos(), format);
    return format;
}

void CConvertDvdForm2::UpdateQualityText()
{
    // Works from the slider's position, not m_settings.quality, so the text follows a drag before
    // its level is stored.
    const DvdAudioFormat format = ComputeAudioFormat();
    m_qualityText.SetText(ExtractQualityText(SelectedFormatData(), m_qualitySlider.GetPos(),
                                             static_cast<int>(format.sampleRate), static_cast<int>(format.bitrate),
                                             format.vbr));
    RepaintWithChildren();
}

void CConvertDvdForm2::RepaintWithChildren()
{
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
