// The application object of the application-base tests: the framework's
// start-up runs once in this process, for all of them.
#pragma once

#include "KORWinApp.h"

#include <string>
#include <vector>

class CAppTestApp : public CKORWinApp
{
public:
    CAppTestApp();
    void OnOpenArgument(LPCSTR lpszArgument) override;
    BOOL AcceptStartView() override { return acceptStartView; }

    std::vector<std::string> openedArguments;
    // Runs inside OnOpenArgument, while the activation is handled.
    void (*onOpen)(CAppTestApp&) = nullptr;
    BOOL acceptStartView = FALSE;
    // Whether the device-change window was there before the first idle moment.
    bool deviceWindowBeforeIdle = false;
    // Whether the device search had its task before the first idle moment.
    bool deviceSearchBeforeIdle = false;
};

extern CAppTestApp theApp;
