// What the extraction page asks of the application: the disc pages' busy
// flag, the claims of the runs that the main window's close checks, and
// which MP3 encoders were found at start. The application object answers;
// without one the page sees no disc work and no MP3 encoder.
#pragma once

#include <KorBusyClaims.h>
#include <afxwin.h>

class IExtractPageHost
{
public:
    // A disc is being recorded or erased.
    virtual bool IsDiscBusy() const = 0;
    // An extraction claims it while it goes: the program is not closed then.
    virtual CKorBusyClaims& ConvertBusyClaims() = 0;
    virtual bool HasAcmMp3Codec() const = 0;
    virtual bool HasLameEncoder() const = 0;

protected:
    ~IExtractPageHost() = default;
};

// The running application's extraction page host, or null.
IExtractPageHost* ExtractGetPageHost();
