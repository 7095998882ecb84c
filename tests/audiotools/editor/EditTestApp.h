// The application of the editor tests: its own profile, message boxes
// answered from a queue, LAME present; and file dialogs that answer from a queue.
#pragma once

#include <AudioToolsHost.h>
#include <EditDocument.h>

#include "support/PageTestApp.h"

#include <deque>

class EditTestApp : public PageTestApp, public IAudioToolsHost
{
public:
    EditTestApp() : PageTestApp("Bravik Audio Editor Test") {}

    bool HasAcmMp3Codec() const override { return false; }
    bool HasLameEncoder() const override { return true; }
    CKorBusyClaims& ConvertBusyClaims() override { return convertBusy; }
    COLORREF GetControlBackColour() const override { return 0xF0F0F0; }
    void ShowTaskPaneBottomPicture(UINT) override {}

    CKorBusyClaims convertBusy;
};

extern EditTestApp theApp;

// Each dialog takes the next queued path (none: cancelled) and the save
// dialog's filter index.
class QueuedFileDialogs : public IEditFileDialogs
{
public:
    bool ChooseOpenPath(const CString& filter, const CString& startName, CString& path) override { return Next(path); }
    bool ChooseSavePath(const CString& filter, const CString& startName, CString& path, int& index) override
    {
        index = filterIndex;
        return Next(path);
    }

    std::deque<CString> paths;
    int filterIndex = 0;

private:
    bool Next(CString& path)
    {
        if (paths.empty())
            return false;
        path = paths.front();
        paths.pop_front();
        return true;
    }
};
