// What the audio tool pages ask of the application: which MP3 encoders were
// found at start, the claims of the runs that keep it from closing, the
// background of the hosted audio controls and the task pane's bottom
// picture. The application object answers; without one the pages see no
// encoder and change nothing.
#pragma once

#include <KorBusyClaims.h>
#include <afxwin.h>

class IAudioToolsHost
{
public:
    virtual bool HasAcmMp3Codec() const = 0;
    virtual bool HasLameEncoder() const = 0;
    // A run claims it while it lasts: the main window refuses to close meanwhile.
    virtual CKorBusyClaims& ConvertBusyClaims() = 0;
    // The background handed to the hosted audio controls.
    virtual COLORREF GetControlBackColour() const = 0;
    // Loads the bitmap into the task pane's bottom picture and repaints the pane.
    virtual void ShowTaskPaneBottomPicture(UINT nBitmapId) = 0;

protected:
    ~IAudioToolsHost() = default;
};

// The running application's audio tools host, or null.
IAudioToolsHost* AudioToolsGetHost();
