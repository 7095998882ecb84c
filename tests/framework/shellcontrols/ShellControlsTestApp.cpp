#include <KORWinAppBase.h>
#include <KorGdiPlus.h>

// GDI+ for the skin buttons, then the application object (the profile of
// the splitter's layout).
static InitGdiPlus s_gdiPlus;

class CShellControlsTestApp : public CKORWinAppBase
{
};

CShellControlsTestApp theApp;
