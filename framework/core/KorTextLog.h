// An append-only text log beside the program.
#pragma once

#include <afx.h>

class CKorTextLog
{
public:
    // The log file is the program's folder + name.
    void SetFileName(LPCSTR name);
    // Appends the text as a line, after the date and time and a tab when the
    // time stamp is on. Does nothing while disabled or without a file.
    // FALSE when the line could not be written.
    BOOL WriteLine(LPCSTR text);

    BOOL m_bEnabled = FALSE;
    CString m_strPath;
    BOOL m_bTimeStamp = FALSE;
    CString m_strExtra;
};
