// The extraction page's values of the profile section "Settings".
#pragma once

#include <afxwin.h>

struct ExtractPageSettings
{
    // Read in the constructor and at each activation, so that the general
    // settings page's changes take effect.
    void ReadChangeable(CWinApp& app);
    // Read at initial update.
    void ReadInitial(CWinApp& app);

    // The product's folder in My Music, with a trailing backslash (not created).
    static CString DefaultDestination();

    CString destination;  // Dvd2DstPath
    int tagsMaxLength = 0;
    int pathNaming = 0;
    bool skipErrorMessages = false;
    bool hidePreview = false;
    CString sourceFolder;  // Dvd2SrcPath
    int formatRow = 0;     // DvdComboSel
    int quality = 3;       // DvdConvComboFormatIndex
};
