// The DVD and audio-CD extraction page (view 12). For now the page shows its header only.
#pragma once

#include <WharfFormView.h>

class CConvertDvdForm2 : public CWharfFormView
{
    DECLARE_DYNCREATE(CConvertDvdForm2)
public:
    CConvertDvdForm2();
};
