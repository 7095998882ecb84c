// The optional encoding log: a CSV file "Results_<time>.csv" with a header
// and one row per output file (its name, how long it took, its size), plus
// the text of each encoder error. It goes to the program's folder, else to
// the user's data folder when the program's folder cannot be written.
#pragma once

#include "KorTextLog.h"

#include <afx.h>

class CEncodingLog
{
public:
    // The file name for a local time: "Results_%Y%m%d_%H%M%S.csv".
    static CString FileNameFor(const SYSTEMTIME& localTime);
    // One row: the three fields quoted and separated by commas; the time
    // (100-ns units) as hours, minutes, seconds and milliseconds.
    static CString Row(LPCSTR file, LONGLONG duration, ULONGLONG size);

    // Starts a new log named after the local time in the first folder that
    // takes its header line. False when neither does.
    bool Open(LPCSTR folder, LPCSTR fallbackFolder, const SYSTEMTIME& localTime);
    bool IsOpen() const { return m_log.m_bEnabled != FALSE; }
    const CString& GetPath() const { return m_log.m_strPath; }

    // False when the log is open and the line could not be written.
    bool WriteRow(LPCSTR file, LONGLONG duration, ULONGLONG size);
    bool WriteLine(LPCSTR text);

private:
    CKorTextLog m_log;
};
