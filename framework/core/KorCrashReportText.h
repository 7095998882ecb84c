// The report text of the crash handler: a buffered writer and the blocks of
// the report. Used only while a crash report is written.
#pragma once

#include <afx.h>

// printf-style text into the report buffer, which goes to the file whenever
// it holds more than 7 KB; KorCrashReportFlush writes the rest.
void AFX_CDECL KorCrashReportPrintf(HANDLE hFile, LPCSTR format, ...);
void KorCrashReportFlush(HANDLE hFile);

void KorWriteSystemBlock(HANDLE hFile, LPCSTR programPath);
void KorWriteRegisterBlock(HANDLE hFile, const CONTEXT& context);
void KorWriteCodeBytes(HANDLE hFile, const CONTEXT& context);
void KorWriteStackBlock(HANDLE hFile, const CONTEXT& context);
void KorWriteModuleList(HANDLE hFile);

// The instruction and stack pointers of the context.
ULONG_PTR KorContextIp(const CONTEXT& context);
ULONG_PTR KorContextSp(const CONTEXT& context);

// Reads memory of this process without faulting; FALSE when it cannot be read.
BOOL KorReadMemory(const void* address, void* buffer, SIZE_T size);
