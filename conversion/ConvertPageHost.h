// What the conversion page asks of the application: the metadata dialog
// that the shell owns, and the claims of the runs that keep it from closing.
// The application object answers; without one the page's metadata command
// does nothing.
#pragma once

#include <KorBusyClaims.h>
#include <afxwin.h>

class IConvertPageHost
{
public:
    // Shows the artist, title and comment modally; true and the edited texts on OK.
    virtual bool EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment) = 0;
    // A run claims it while it lasts: the main window refuses to close meanwhile.
    virtual CKorBusyClaims& ConvertBusyClaims() = 0;

protected:
    ~IConvertPageHost() = default;
};

// The running application's conversion page host, or null.
IConvertPageHost* ConvertGetPageHost();
