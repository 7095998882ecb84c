// Sends the trace of one test to a file of its own and restores the trace
// settings afterwards.
#pragma once

#include "KorTrace.h"
#include "support/TempFolder.h"

class TraceCapture
{
public:
    explicit TraceCapture(DWORD mode = KORTRACE_MODE_ON | KORTRACE_MODE_FILE) : m_saved(g_KorTraceSettings)
    {
        lstrcpynA(g_KorTraceSettings.fileName, Path(), MAX_PATH);
        g_KorTraceSettings.mode = mode;
        g_KorTraceSettings.flag = KORTRACE_ALL;
        g_KorTraceSettings.sizeLimitKB = 1024;
    }
    ~TraceCapture() { g_KorTraceSettings = m_saved; }
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    CString Path() const { return m_folder / "trace.txt"; }
    const testsupport::TempFolder& Folder() const { return m_folder; }
    std::string Text() const { return testsupport::ReadFileBytes(Path()); }

private:
    testsupport::TempFolder m_folder;
    KorTraceSettings m_saved;
};
