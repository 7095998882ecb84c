/*
 * Moves the choices between the choice member and the dialog's controls, and rebuilds the panel
 * when the format changes. BindControls comes first, then FillLists, then SetFormat, which reads
 * the old controls, computes the new layout, refills the first list and writes the choices back.
 * That list holds either channels or WMA profiles, and m_layout.profiles tells Read and Write
 * which, so the layout and the rows must change together.
 */
#include "AudioFormatPanelControls.h"

#include "AudioConvertRun.h"
#include "AudioFormatLists.h"
#include "ConvertFormResource.h"

#include <KorWindowUtils.h>

#include <oleauto.h>

namespace {

// Indexed by AudioConvertFormat, so the order must match it and m_formatCount may be at most 6.
constexpr UINT kFormatButtons[] = {IDC_CONVERT_AUDIO_MP2, IDC_CONVERT_AUDIO_MP3, IDC_CONVERT_AUDIO_OGG,
                                   IDC_CONVERT_AUDIO_WAV, IDC_CONVERT_AUDIO_WMA, IDC_CONVERT_AUDIO_AAC};

// Without a selection the result is 0, the same value as the "None" row.
int SelectedValue(CComboBox& list)
{
    const int row = list.GetCurSel();
    return row >= 0 ? static_cast<int>(list.GetItemData(row)) : 0;
}

void Show(CWnd& parent, std::initializer_list<UINT> ids, bool show)
{
    for (UINT id : ids)
        if (CWnd* control = parent.GetDlgItem(id))
            control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

}  // namespace

CAudioFormatPanel::CAudioFormatPanel(const AudioFormatPanelOptions& options, int formatCount, bool setsWmaEnabled)
    : m_options(options), m_formatCount(formatCount), m_setsWmaEnabled(setsWmaEnabled)
{
}

void CAudioFormatPanel::BindControls(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_CONVERT_AUDIO_CHANNELS, m_channels);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_FREQUENCY, m_frequency);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_BITRATE, m_bitrate);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_MINIMUM, m_minimum);
    DDX_Control(pDX, IDC_CONVERT_AUDIO_MAXIMUM, m_maximum);
}

void CAudioFormatPanel::FillLists()
{
    FillFrequencyCombo(m_frequency);
    FillBitrateCombo(m_bitrate, false, 320);
    FillBitrateCombo(m_minimum, true, 320);
    FillBitrateCombo(m_maximum, true, 320);
    for (CComboBox* list : {&m_frequency, &m_bitrate, &m_minimum, &m_maximum})
        list->SetCurSel(0);
}

void CAudioFormatPanel::Read(CWnd& parent)
{
    // An empty selection keeps the stored channels, profile or frequency, whereas the bitrates
    // below become 0.
    if (m_channels.GetCurSel() >= 0) {
        if (m_layout.profiles)
            choice.wmaProfile = SelectedValue(m_channels);
        else
            choice.channels = SelectedValue(m_channels);
    }
    if (m_frequency.GetCurSel() >= 0)
        choice.frequency = SelectedValue(m_frequency);
    choice.bitrate = SelectedValue(m_bitrate);
    choice.minimumBitrate = SelectedValue(m_minimum);
    choice.maximumBitrate = SelectedValue(m_maximum);
    for (int format = 0; format < m_formatCount; ++format)
        if (parent.IsDlgButtonChecked(kFormatButtons[format]) == BST_CHECKED)
            choice.format = format;
}

void CAudioFormatPanel::Write(CWnd& parent)
{
    for (int format = 0; format < m_formatCount; ++format)
        parent.CheckDlgButton(kFormatButtons[format], format == choice.format ? BST_CHECKED : BST_UNCHECKED);
    if (m_layout.profiles)
        SelectComboByData(m_channels, choice.wmaProfile);
    else if (!SelectComboByData(m_channels, choice.channels))
        m_channels.SetCurSel(1);
    SelectComboByData(m_frequency, choice.frequency);
    if (!SelectComboByData(m_bitrate, choice.bitrate))
        m_bitrate.SetCurSel(0);
    SelectComboByData(m_minimum, choice.minimumBitrate);
    SelectComboByData(m_maximum, choice.maximumBitrate);
}

// Reading the text sets the profile on the file object, so the caller must set the wanted one
// again afterwards.
CString CAudioFormatPanel::WmaProfileText(int profile)
{
    BSTR text = nullptr;
    if (file == nullptr || FAILED(file->SetFormatWMA(profile)) || FAILED(file->get_FormatString(&text)))
        return CString();
    const CString narrow(text);
    SysFreeString(text);
    return narrow;
}

void CAudioFormatPanel::ApplyBitrateMaximum(int maximum)
{
    // Row 0 holds the largest bitrate and so shows which maximum the list was filled for. If it
    // already fits, the rows and the selection stay.
    if (m_bitrate.GetCount() > 0 && static_cast<int>(m_bitrate.GetItemData(0)) == maximum)
        return;
    FillBitrateCombo(m_bitrate, false, maximum);
    if (!SelectComboByData(m_bitrate, choice.bitrate))
        m_bitrate.SetCurSel(0);
}

void CAudioFormatPanel::SetFormat(CWnd& parent, int format, bool skipReading)
{
    // Must come before m_layout changes, because the first list still holds the old format's rows.
    // Read also takes the format from the checked button, so the new one is stored after it.
    if (!skipReading)
        Read(parent);
    choice.format = format;
    const bool wma = format == AUDIO_CONVERT_WMA;
    if (m_setsWmaEnabled && file != nullptr)
        file->put_WmaFormatEnabled(wma ? VARIANT_TRUE : VARIANT_FALSE);
    m_layout = AudioFormatLayoutFor(choice, m_options, [this](int profile) { return WmaProfileText(profile); });
    // Building the layout tried the profiles one by one on the file object; this puts the chosen
    // one back.
    if (wma && file != nullptr)
        file->SetFormatWMA(choice.wmaProfile);
    m_channels.ResetContent();
    for (const AudioFormatRow& row : m_layout.rows)
        m_channels.SetItemData(m_channels.AddString(row.text), static_cast<DWORD_PTR>(row.value));
    KorSetDlgItemTextIfChanged(wma ? profileText : channelsText, &parent, IDC_CONVERT_AUDIO_CHANNELS_LABEL);
    Show(parent, {IDC_CONVERT_AUDIO_FREQUENCY_LABEL, IDC_CONVERT_AUDIO_FREQUENCY}, m_layout.showFrequency);
    Show(parent, {IDC_CONVERT_AUDIO_BITRATE_LABEL, IDC_CONVERT_AUDIO_BITRATE}, m_layout.showBitrate);
    Show(parent,
         {IDC_CONVERT_AUDIO_MINIMUM_LABEL, IDC_CONVERT_AUDIO_MINIMUM, IDC_CONVERT_AUDIO_MAXIMUM_LABEL,
          IDC_CONVERT_AUDIO_MAXIMUM},
         m_layout.showMinMax);
    Show(parent, {IDC_CONVERT_AUDIO_QUALITY_LABEL, IDC_CONVERT_AUDIO_QUALITY, IDC_CONVERT_AUDIO_QUALITY_SPIN}, false);
    // The bitrate list is hidden for WMA and keeps its rows.
    if (!wma)
        ApplyBitrateMaximum(m_layout.bitrateMaximum);
    Write(parent);
    if (m_layout.profiles && m_channels.GetCurSel() < 0 && m_channels.GetCount() > 0)
        m_channels.SetCurSel(0);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | (eraseOnRepaint ? RDW_ERASE : 0));
}

void CAudioFormatPanel::OnChannelsChanged(CWnd& parent)
{
    // Only for MP3 does the maximum depend on the channels.
    if (choice.format != AUDIO_CONVERT_MP3)
        return;
    Read(parent);
    ApplyBitrateMaximum(AudioFormatBitrateMaximum(choice.format, choice.channels));
    // Takes over the row that the refill may have picked: going from stereo at 320 to mono cuts
    // the list to 128, selects that row and stores 128. Going back to stereo keeps 128.
    choice.bitrate = SelectedValue(m_bitrate);
}
