// What the conversion page asks of the application: the metadata dialog
// that the shell owns, and the flag that a conversion runs. The application
// object answers; without one the page's metadata command does nothing.
#pragma once

#include <afxwin.h>

class IConvertPageHost
{
public:
    // Shows the artist, title and comment modally; true and the edited texts on OK.
    virtual bool EditMetaInformation(CWnd* pParent, CString& artist, CString& title, CString& comment) = 0;
    // Set while a run lasts: the main window refuses to close meanwhile.
    virtual bool IsConvertBusy() const = 0;
    virtual void SetConvertBusy(bool busy) = 0;

protected:
    ~IConvertPageHost() = default;
};

// The running application's conversion page host, or null.
IConvertPageHost* ConvertGetPageHost();
