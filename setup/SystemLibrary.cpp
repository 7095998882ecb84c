/*
 * Joins the system folder and the name into one full path; if the folder lookup fails, nothing is
 * loaded and the module stays null.
 */
#include "SystemLibrary.h"

#include <string>

SystemLibrary::SystemLibrary(LPCSTR name)
{
    char folder[MAX_PATH];
    UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    std::string path = std::string(folder, length) + "\\" + name;
    m_module = LoadLibraryA(path.c_str());
}

SystemLibrary::~SystemLibrary()
{
    if (m_module)
        FreeLibrary(m_module);
}
