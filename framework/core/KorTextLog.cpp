/*
 * Each WriteLine opens the file, appends one line and closes it again, so no handle stays open
 * between calls.
 */
#include "KorTextLog.h"

#include "KorAppHelpers.h"

#include <afxdisp.h>

void CKorTextLog::SetFileName(LPCSTR name)
{
    m_strPath = GetExeFolder() + name;
}

BOOL CKorTextLog::WriteLine(LPCSTR text)
{
    if (!m_bEnabled || m_strPath.IsEmpty())
        return TRUE;
    try {
        // modeNoTruncate keeps the existing lines that modeCreate alone would erase; SeekToEnd
        // then makes the write an append.
        CStdioFile file(m_strPath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText);
        file.SeekToEnd();
        CString line;
        if (m_bTimeStamp)
            line.Format("%s\t%s\n", static_cast<LPCSTR>(COleDateTime::GetCurrentTime().Format()), text);
        else
            line.Format("%s\n", text);
        file.WriteString(line);
        file.Flush();
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
