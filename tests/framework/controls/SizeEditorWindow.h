// Finds the size chooser's custom-size editor while it is open.
#pragma once

#include <windows.h>

#include <cstring>

// The visible size editor of this thread, or null.
inline HWND FindSizeEditor()
{
    struct Search
    {
        static BOOL CALLBACK Visit(HWND hWnd, LPARAM lParam)
        {
            char name[64] = "";
            GetClassNameA(hWnd, name, sizeof(name));
            if (strcmp(name, "KORInnerDriveSizesCombo") != 0 || !IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
    };
    HWND hEditor = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &Search::Visit, reinterpret_cast<LPARAM>(&hEditor));
    return hEditor;
}
