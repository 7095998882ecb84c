// Bravik's application object and program entry.
#include "TonwharfApp.h"

#include <KorWinMain.h>

// Built before WinMain, destroyed after it; its members are changed by the main thread.
CTonwharfApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return KorRunWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
