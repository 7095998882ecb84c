// Bravik's application object and program entry.
#include "TonwharfApp.h"

#include <KorWinMain.h>

CTonwharfApp theApp;

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return KorRunWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
