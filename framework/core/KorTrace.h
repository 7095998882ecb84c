// The printf-style trace with a category mask, its rotating trace files and
// the HRESULT trace.
#pragma once

#include <afx.h>
#include <string>
#include <vector>

// TraceMode bits.
enum : DWORD {
    KORTRACE_MODE_ON = 0x1,
    KORTRACE_MODE_FILE = 0x2,
    KORTRACE_MODE_DEBUGGER = 0x4,
};

// Categories of the framework.
enum : DWORD {
    KORTRACE_STARTUP = 0x1,
    KORTRACE_MESSAGEBOX = 0x40000000,
    KORTRACE_REGISTRY = 0x80000000,
    KORTRACE_ALL = 0xFFFFFFFF,
};

// The process-wide trace state.
struct KorTraceSettings
{
    DWORD initialised;
    DWORD mode;  // TraceMode
    DWORD flag;  // TraceFlag, the category mask
    DWORD lastCategory;
    char fileName[MAX_PATH];
    char initialFileName[MAX_PATH];
    DWORD sizeLimitKB;
    DWORD fileCount;
    DWORD spare1;
    volatile LONG* rotationCounter;  // shared by all instances; null without the shared block
    DWORD spare2;
    DWORD keepOpen;
    DWORD timeStamp;
    DWORD dateStamp;
    DWORD rotationRequest;
    DWORD fileOpen;
    HANDLE file;
    char programTag[MAX_PATH + 3];
};

extern KorTraceSettings g_KorTraceSettings;
// Blanks put after the program tag on every line.
extern int KorTraceIndent;

BOOL KorTraceEnabled(const KorTraceSettings& state, DWORD category);
void AFX_CDECL KorTrace(KorTraceSettings& state, DWORD category, LPCSTR format, ...);
// The same on the process-wide state.
void AFX_CDECL KorTrace(DWORD category, LPCSTR format, ...);
void KorTraceV(KorTraceSettings& state, DWORD category, LPCSTR format, va_list args);
void KorTraceWrite(LPCSTR format, va_list args);

// Traces a failed HRESULT with its source position and system text; returns it unchanged.
HRESULT TraceHResult(LPCSTR source, int line, HRESULT hr);
// The system's text of an error code into a buffer of 128 characters ("<unknown>" when none).
LPSTR FormatSystemMessage(DWORD code, LPSTR buffer);

void KorTraceInitDefaults();
void KorTraceLoadSettings();
HRESULT KorTraceWriteSetting(LPCSTR valueName, DWORD value);
HRESULT KorTraceSetFileName(LPCSTR path);
// The remembered TraceMode and TraceFlag values (the start-up may change and store them).
DWORD KorTraceGetStoredMode();
DWORD KorTraceGetStoredFlag();

// Names the calling thread for the trace; the name must live as long as the thread.
BOOL KorSetThreadName(LPCSTR name);
LPCSTR KorGetThreadName();

// Writes a text to the debugger output in pieces of at most 1000 characters,
// when something reads that output: an attached debugger or a debug-output
// viewer. Without one the text goes nowhere, and raising the debug-output
// exception for it would cost about half a millisecond a line under Wine.
void KorOutputDebugText(LPCSTR text);
// An attached debugger, or a viewer that has opened the debug-output buffer
// of this session or the global one.
bool KorDebugOutputHasReader();
// The pieces that KorOutputDebugText hands to the debugger output, in order.
std::vector<std::string> KorSplitDebugText(LPCSTR text);

// The rotation file name for rotation number n of a set of fileCount files.
CString KorTraceRotationName(LPCSTR fileName, DWORD n, DWORD fileCount);

// The file behind the trace's debug sink: sends each text to the trace viewer
// window and the debugger output.
class CFileTrace : public CFile
{
public:
    void SetFilePath(LPCSTR lpszNewName) override;
    void Write(const void* lpBuf, UINT nCount) override;
};

// The debug sink; its file is a CFileTrace once the start-up has created it.
extern CDumpContext g_KorTraceDumpContext;
