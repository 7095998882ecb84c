// Dragging files out of the program: the data source of file drags and the
// drags of a list of paths and of a list control's selected rows. Files are
// offered for copying only, so no drop target deletes the user's originals.
#pragma once

#include <afxcmn.h>
#include <afxole.h>

#include <shlobj.h>

// Keeps data in any format it is given (SetData) and offers it too, as the
// shell's drag image stores its own formats in the data object.
class COleDataSourceEx : public COleDataSource
{
public:
    BOOL OnSetData(LPFORMATETC lpFormatEtc, LPSTGMEDIUM lpStgMedium, BOOL bRelease) override;
};

// Drags the paths as a file list (CF_HDROP). With the shell's drag-image
// helper and a window, the window's image follows the cursor, held at the
// point (0, 0 when none). Answers the drop's effect; DROPEFFECT_NONE when the
// file list cannot be made.
DROPEFFECT KorDragFiles(IDragSourceHelper* pDragSourceHelper, const CStringArray& paths, CWnd* pSourceWnd = nullptr,
                        const CPoint* pDragPoint = nullptr);
// The drag that LVN_BEGINDRAG of a list control starts: the folder (a
// backslash added when it has none at its end) followed by the first-column
// text of each selected row, held at the row's point of the drag. Nothing
// when the notifying window is not a list control object or no row is selected.
DROPEFFECT KorDragListViewFiles(IDragSourceHelper* pDragSourceHelper, NMHDR* pNMHDR, LPCSTR lpszFolder);
