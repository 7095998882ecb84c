/*
 * Finds programs by folder contents or by registered commands and pairs each with its working
 * folder. A command is read and expanded by ReadCommand, cut down to its program by HandlerProgram
 * and split by FolderOfPath. FindPlayer falls back step by step and ends at MediaPlayer.
 */
#include "ProgramLocator.h"

#include <KorAppHelpers.h>
#include <KorRegistry.h>

#include <utility>
#include <vector>

namespace {

const char kAudioCdPlayKey[] = "AudioCD\\shell\\play\\command";
const char kMediaPlayerKey[] = "Applications\\wmplayer.exe\\shell\\open\\command";

// The names of the files in the folder that match the pattern.
std::vector<CString> MatchingFiles(const CString& strFolder, LPCSTR lpszPattern)
{
    std::vector<CString> names;
    WIN32_FIND_DATAA data = {};
    HANDLE hFind = FindFirstFileA(strFolder + lpszPattern, &data);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // A folder whose name fits the pattern is no program and must not count as a match.
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            names.emplace_back(data.cFileName);
    } while (FindNextFileA(hFind, &data));
    FindClose(hFind);
    return names;
}

}  // namespace

// The parameter is a working copy. For example, "C:\Apps\play.exe" /cd %1 with its quotes loses
// the first quote, is cut at the second and gives C:\Apps\play.exe; an unquoted C:\play.exe %1 is
// cut at the percent sign and trimmed.
CString HandlerProgram(CString strCommand)
{
    const int nQuote = strCommand.Find('"');
    if (nQuote >= 0)
        strCommand.Delete(nQuote);
    const int nEnd = strCommand.Find('"');
    if (nEnd >= 0)
        strCommand = strCommand.Left(nEnd);
    const int nPercent = strCommand.Find('%');
    if (nPercent >= 0)
        strCommand = strCommand.Left(nPercent);
    strCommand.Trim();
    return strCommand;
}

CString FolderOfPath(const CString& strPath)
{
    // Without a backslash ReverseFind gives -1, so the length becomes 0.
    return strPath.Left(strPath.ReverseFind('\\') + 1);
}

bool IsDummyProgram(const CString& strProgram)
{
    CString strName = strProgram.Mid(strProgram.ReverseFind('\\') + 1);
    const int nDot = strName.ReverseFind('.');
    if (nDot >= 0)
        strName = strName.Left(nDot);
    return strName.CompareNoCase("dummy") == 0;
}

CProgramLocator::CProgramLocator(HKEY hClassesRoot, CString strProgramFolder)
    : m_hClassesRoot(hClassesRoot), m_strProgramFolder(std::move(strProgramFolder))
{
}

ProgramToStart CProgramLocator::FindPlayer() const
{
    const CString strPlayerFolder = m_strProgramFolder + "Player\\";
    const std::vector<CString> players = MatchingFiles(strPlayerFolder, "*play.exe");
    // Several matches are treated like none, as nothing here says which one to prefer.
    if (players.size() == 1)
        return {strPlayerFolder + players.front(), strPlayerFolder};

    const CString strCommand = ReadCommand(kAudioCdPlayKey);
    if (strCommand.IsEmpty())
        return {};
    const CString strProgram = HandlerProgram(strCommand);
    if (!FileExists(strProgram) || IsDummyProgram(strProgram))
        return MediaPlayer();
    return {strProgram, FolderOfPath(strProgram)};
}

ProgramToStart CProgramLocator::MediaPlayer() const
{
    const CString strCommand = ReadCommand(kMediaPlayerKey);
    if (strCommand.IsEmpty())
        return {};
    // A quoted path keeps its folder whole: spaces and all.
    const CString strFolder = FolderOfPath(HandlerProgram(strCommand));
    if (strFolder.IsEmpty())
        return {};
    // Only the folder comes from the registered command; the file name is fixed.
    return {strFolder + "wmplayer.exe", strFolder};
}

ProgramToStart CProgramLocator::LabelEditor() const
{
    return {m_strProgramFolder + "Tessvane.exe", m_strProgramFolder};
}

CString CProgramLocator::ReadCommand(LPCSTR lpszSubKey) const
{
    CString strValue;
    if (FAILED(CKORRegistry::GetEntry(m_hClassesRoot, lpszSubKey, "", &strValue)) || strValue.IsEmpty())
        return CString();
    char expanded[2048] = {};
    const DWORD nLength = ExpandEnvironmentStringsA(strValue, expanded, sizeof(expanded));
    // The returned length includes the terminating null. Zero means failure and more than 2048
    // means the buffer was too small; in both cases the unexpanded text is used.
    return nLength > 0 && nLength <= sizeof(expanded) ? CString(expanded) : strValue;
}
