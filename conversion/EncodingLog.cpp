/*
 * Writes encoding results as CSV lines through a text log. Open picks the folder by trying: it
 * points the log at one candidate after the other and keeps the first in which the header line can
 * be written. Row and FileNameFor only build text; WriteRow and WriteLine write to the path that
 * Open chose.
 */
#include "EncodingLog.h"

#include "KorAppHelpers.h"
#include "KorTimeText.h"
#include "TaskProgressResource.h"

#include <afxdisp.h>

namespace {

const char kHeader[] = "\"Filename\",\"EncodingTime\",\"FileSize\"";

CString InFolder(LPCSTR folder, LPCSTR name)
{
    CString path = folder;
    if (!path.IsEmpty() && path.Right(1) != "\\")
        path += "\\";
    return path + name;
}

}  // namespace

CString CEncodingLog::FileNameFor(const SYSTEMTIME& localTime)
{
    const COleDateTime time(localTime);
    CString text;
    // A null time leaves the text empty, which gives "Results_.csv".
    if (time.GetStatus() == COleDateTime::valid)
        text = time.Format("%Y%m%d_%H%M%S");
    else if (time.GetStatus() != COleDateTime::null) {
        text = LoadModuleString(IDS_DSG_INVALID_DATETIME);
        if (text.IsEmpty())
            text = "Invalid DateTime";
    }
    return "Results_" + text + ".csv";
}

CString CEncodingLog::Row(LPCSTR file, LONGLONG duration, ULONGLONG size)
{
    char time[KOR_DURATION_TEXT_SIZE];
    KorFormatDuration(time, duration, KOR_TIMETEXT_SECONDS | KOR_TIMETEXT_TIME | KOR_TIMETEXT_MILLISECONDS);
    CString row;
    row.Format("\"%s\",\"%s\",\"%I64u\"", file, time, size);
    return row;
}

bool CEncodingLog::Open(LPCSTR folder, LPCSTR fallbackFolder, const SYSTEMTIME& localTime)
{
    const CString name = FileNameFor(localTime);
    // A time stamp before the line would break the CSV columns.
    m_log.m_bTimeStamp = FALSE;
    // The log has to be on for the header write to test the folder.
    m_log.m_bEnabled = TRUE;
    for (LPCSTR candidate : {folder, fallbackFolder}) {
        if (candidate == nullptr || *candidate == '\0')
            continue;
        m_log.m_strPath = InFolder(candidate, name);
        if (m_log.WriteLine(kHeader))
            return true;
    }
    // Switched off again so that IsOpen tells the failure.
    m_log.m_bEnabled = FALSE;
    m_log.m_strPath.Empty();
    return false;
}

bool CEncodingLog::WriteRow(LPCSTR file, LONGLONG duration, ULONGLONG size)
{
    return WriteLine(Row(file, duration, size));
}

bool CEncodingLog::WriteLine(LPCSTR text)
{
    return m_log.WriteLine(text) != FALSE;
}
