/*
 * Routes the chooser's selection changes and the reported size changes to the handlers that record
 * them.
 */
#include "ChooserTestParent.h"

#include "KORDriveSizesCombo.h"

BEGIN_MESSAGE_MAP(CChooserTestParent, CTestParent)
    ON_CBN_SELCHANGE(CHOOSER_ID, &CChooserTestParent::OnSelChange)
    ON_MESSAGE(WM_KOR_DRIVESIZE_CHANGED, &CChooserTestParent::OnSizeChanged)
END_MESSAGE_MAP()
