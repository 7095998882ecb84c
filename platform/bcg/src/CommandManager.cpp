/*
 * Looks up a command's image index in the one manager the program shares.
 */
#include "BCGCommandManager.h"

int CBCGCommandManager::GetCmdImage(UINT uiCmd) const
{
    auto found = m_CommandIndex.find(uiCmd);
    return found != m_CommandIndex.end() ? found->second : -1;
}

CBCGCommandManager* GetCmdMgr()
{
    // Constructed on the first call, so even static initialisers elsewhere can use it.
    static CBCGCommandManager manager;
    return &manager;
}
