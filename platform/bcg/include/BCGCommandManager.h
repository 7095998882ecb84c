// Which image of the toolbar image collection shows a command (the images
// of the toolbars registered with CBCGToolBar::AddToolBarForImageCollection).
#pragma once

#include <afxwin.h>

#include <map>

class CBCGCommandManager
{
public:
    void SetCmdImage(UINT uiCmd, int iImage) { m_CommandIndex[uiCmd] = iImage; }
    // -1 for a command without an image.
    int GetCmdImage(UINT uiCmd) const;

private:
    std::map<UINT, int> m_CommandIndex;
};

CBCGCommandManager* GetCmdMgr();
#define CMD_MGR (*GetCmdMgr())
