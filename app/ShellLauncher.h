// Programs and documents that the shell opens (the browser with an address,
// a player, the label editor) go through one launcher, which tests replace
// by a recorder.
#pragma once

#include <windows.h>

class IShellLauncher
{
public:
    virtual ~IShellLauncher() = default;
    // The shell's "open" of a program, document or address; true when it started.
    virtual bool Open(HWND hOwner, LPCSTR lpszFile, LPCSTR lpszParameters, LPCSTR lpszFolder, int nShow) = 0;
};

// The launcher in use: the shell's own unless a test put another in its place.
IShellLauncher& GetShellLauncher();
// Puts a launcher in place (null: the shell's own again); returns the one before.
IShellLauncher* SetShellLauncher(IShellLauncher* pLauncher);
