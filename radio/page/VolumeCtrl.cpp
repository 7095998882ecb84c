#include "VolumeCtrl.h"

IMPLEMENT_DYNAMIC(CVolumeCtrl, CSliderCtrl)

CVolumeCtrl::CVolumeCtrl() = default;
CVolumeCtrl::~CVolumeCtrl() = default;

int CVolumeCtrl::Init()
{
    return 0;
}

void CVolumeCtrl::SetThumbColors(COLORREF, COLORREF)
{
}
