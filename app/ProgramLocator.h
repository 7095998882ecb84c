// Where the task pane's commands find the programs they start: the program
// folder and the handlers registered under the registry's classes.
#pragma once

#include <afx.h>

// A program to start with its working folder; an empty program: none.
struct ProgramToStart
{
    CString strProgram;
    CString strFolder;
};

// The program of a registered command line: the first double quote goes and
// the text ends at the next one, then at the first "%", and is trimmed.
CString HandlerProgram(CString strCommand);
// The path up to and including its last backslash (empty without one).
CString FolderOfPath(const CString& strPath);
// A stand-in player: its file name without extension is "dummy" (any case).
bool IsDummyProgram(const CString& strProgram);

class CProgramLocator
{
public:
    // hClassesRoot stands for HKEY_CLASSES_ROOT; the program folder ends with a backslash.
    CProgramLocator(HKEY hClassesRoot, CString strProgramFolder);

    // The "Player" subfolder's only "*play.exe", else the audio CD's play
    // handler, else Windows Media Player (which may be missing); none when
    // the audio CD has no handler.
    ProgramToStart FindPlayer() const;
    // Windows Media Player by its registered command; the file may be missing.
    ProgramToStart MediaPlayer() const;
    // The label editor in the program folder; the file may be missing.
    ProgramToStart LabelEditor() const;

private:
    // The key's default value, its environment variables expanded; empty when missing.
    CString ReadCommand(LPCSTR lpszSubKey) const;

    HKEY m_hClassesRoot;
    CString m_strProgramFolder;
};
