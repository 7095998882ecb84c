// The application object (the part that needs no windows): its names, the
// application profile in the registry or in an INI file, and the command
// line.
#pragma once

#include "afx.h"

class CCommandLineInfo : public CObject
{
public:
    CCommandLineInfo();

    // One command-line parameter; bFlag when it started with '-' or '/'
    // (which is then no longer part of pszParam), bLast for the last one.
    // Flags: "p" print, "pt" print to (file, printer, driver, port follow),
    // "dde", and without regard to case "Register"/"Regserver",
    // "Unregister"/"Unregserver", "Embedding", "Automation". The first other
    // parameter is the file name, which turns FileNew into FileOpen.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash;
    BOOL m_bRunEmbedded;
    BOOL m_bRunAutomated;
    enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 } m_nShellCommand;

    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// The one application object of the program: its constructor makes it the
// object AfxGetApp() answers, its destructor undoes that.
class CWinApp : public CObject
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // A null name takes the program's file title.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    // The exit code of the program: the wParam of WM_QUIT.
    virtual int ExitInstance();
    // Dispatches messages until WM_QUIT, then answers ExitInstance().
    virtual int Run();

    // Walks the program's arguments from the first after the program name.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);

    // The profile lives in HKEY_CURRENT_USER\Software\<registry key>\<profile
    // name>\<section> (the section "" is the profile key itself) once
    // SetRegistryKey was called, which also sets the profile name to the
    // application name; before that it is the INI file m_pszProfileName.
    // Each Get answers the default unless the value has the type its Write
    // stores (REG_DWORD, REG_SZ, REG_BINARY).
    void SetRegistryKey(LPCSTR lpszRegistryKey);
    void SetRegistryKey(UINT nIDRegistryKey);
    // Created when missing; the caller closes them with RegCloseKey.
    HKEY GetAppRegistryKey();
    HKEY GetSectionKey(LPCSTR lpszSection);

    virtual UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    virtual CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    // *ppData comes from new BYTE[]: the caller deletes it with delete[].
    virtual BOOL GetProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE* ppData, UINT* pBytes);
    virtual BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    // A null entry removes the section, a null value removes the entry.
    virtual BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    virtual BOOL WriteProfileBinary(LPCSTR lpszSection, LPCSTR lpszEntry, LPBYTE pData, UINT nBytes);

    // Strings owned by the application object: replace them with free() and
    // _strdup().
    LPCSTR m_pszAppName;
    LPCSTR m_pszRegistryKey;
    LPCSTR m_pszProfileName;  // "<exe title>.INI" until SetRegistryKey
    LPCSTR m_pszExeName;      // the program's file title
    LPCSTR m_pszHelpFilePath; // the program's path with the extension .HLP
    HINSTANCE m_hInstance;

    MSG m_msgCur;
};

CWinApp* AFXAPI AfxGetApp();
LPCSTR AFXAPI AfxGetAppName();
