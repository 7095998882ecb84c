// The radio page's volume slider, bound to the speaker volume of the first
// mixer device: moving it sets the volume, a change made elsewhere moves it.
// It paints a round thumb and a grey gradient channel.
#pragma once

#include <afxcmn.h>

#include <mmsystem.h>

class CVolumeCtrl : public CSliderCtrl
{
    DECLARE_DYNAMIC(CVolumeCtrl)
public:
    CVolumeCtrl();
    ~CVolumeCtrl() override;

    // 0; a control without a speaker volume is disabled.
    int Init();
    // 0 for either: the system colours.
    void SetThumbColors(COLORREF thumb, COLORREF pressed);
};
