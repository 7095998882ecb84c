// The radio page's volume slider, bound to the speaker volume of the first
// mixer device: moving it sets the volume, a change made elsewhere moves it.
// It paints a round thumb and a grey gradient channel.
#pragma once

#include "VolumeMixer.h"

#include <afxcmn.h>

#include <memory>
#include <mmsystem.h>

class CVolumeCtrl : public CSliderCtrl
{
    DECLARE_DYNAMIC(CVolumeCtrl)
public:
    CVolumeCtrl();
    // Over another mixer (tests).
    explicit CVolumeCtrl(std::unique_ptr<IVolumeMixer> pMixer);
    ~CVolumeCtrl() override;

    // 0 when the mixer is open: the slider then follows the speaker volume,
    // or is disabled when the mixer has none. -1 when there is no mixer
    // device or it cannot be opened: the slider is left as it is and the
    // page hides it.
    int Init();
    // 0 for either: the system colours.
    void SetThumbColors(COLORREF thumb, COLORREF pressed);

protected:
    afx_msg LRESULT OnMixerControlChange(WPARAM wParam, LPARAM lParam);
    afx_msg void HScroll(UINT nSBCode, UINT nPos);
    afx_msg void VScroll(UINT nSBCode, UINT nPos);
    afx_msg void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    DECLARE_MESSAGE_MAP()

private:
    // 1 when mixer device 0 is open, or when there is no device (no mixer then); 0 on failure.
    int OpenMixer();
    void CloseMixer();
    // 1 when the speaker line has a volume control; its name, range and id are kept.
    int FindVolumeControl();
    int GetVolume(DWORD& value);
    int SetVolume(DWORD value);
    // The slider follows the mixer's volume; unchanged when it cannot be read.
    void ShowVolume();
    void DrawThumb(const NMCUSTOMDRAW& draw);
    void DrawChannel(const NMCUSTOMDRAW& draw);

    std::unique_ptr<IVolumeMixer> m_pMixer;
    HMIXER m_hMixer = nullptr;
    UINT m_nNumMixers = 0;
    MIXERCAPSA m_MixerCaps = {};
    CString m_strDstLineName;
    CString m_strVolumeControlName;
    DWORD m_dwMinimum = 0;
    DWORD m_dwMaximum = 0;
    DWORD m_dwVolumeControlID = 0;
    COLORREF m_clrThumb = 0;
    COLORREF m_clrThumbPressed = 0;
};
