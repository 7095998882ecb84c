// The application object: its names, start and message loop, message
// boxes, documents, the application profile in the registry or in an INI
// file, and the command line.
#pragma once

#include "afxthread.h"

class CDocTemplate;
class CDocManager;
class CDocument;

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
    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand;

    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

enum AFX_HELP_TYPE { afxWinHelp = 0, afxHTMLHelp = 1 };

// The one application object of the program: its constructor makes it the
// object AfxGetApp() answers and the CWinThread of the thread that builds it
// (the user-interface thread); its destructor undoes that.
class CWinApp : public CWinThread
{
    DECLARE_DYNAMIC(CWinApp)
public:
    // A null name takes the program's file title.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Once per process, before InitInstance.
    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    // The exit code: the wParam of WM_QUIT.
    int ExitInstance() override;
    // The message loop of the user-interface thread; without a main window it
    // ends at once with ExitInstance().
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    // Every AfxMessageBox and CWnd-less message box of the program: the
    // system's box owned by the active top-level window, with the
    // application's name as caption.
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // Walks the program's arguments from the first after the program name.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    // FileNew: OnFileNew; FileOpen: OpenDocumentFile of the file; FileNothing
    // and the others: nothing. FALSE when the command failed.
    BOOL ProcessShellCommand(CCommandLineInfo& rCmdInfo);

    // Documents: the templates are owned by the document manager, made on
    // the first AddDocTemplate.
    void AddDocTemplate(CDocTemplate* pTemplate);
    virtual CDocument* OpenDocumentFile(LPCSTR lpszFileName);
    void CloseAllDocuments(BOOL bEndSession);
    BOOL SaveAllModified();
    // Lets the main frame answer the shell's DDE requests to open files ([open("path")]).
    void EnableShellOpen();
    // A DDE command of the shell; [open("file")] opens the file.
    virtual BOOL OnDDECommand(LPSTR lpszCommand);

    // The help file is an HTML help file (.chm).
    void EnableHtmlHelp();
    void SetDialogBkColor(COLORREF = RGB(192, 192, 192), COLORREF = RGB(0, 0, 0)) {}

    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadStandardIcon(LPCSTR lpszIconName) const { return ::LoadIconA(nullptr, lpszIconName); }
    HCURSOR LoadCursor(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const { return ::LoadCursorA(nullptr, lpszCursorName); }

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
    LPCSTR m_pszProfileName;   // "<exe title>.INI" until SetRegistryKey
    LPCSTR m_pszExeName;       // the program's file title
    LPCSTR m_pszHelpFilePath;  // the program's path with the extension .HLP
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    AFX_HELP_TYPE m_eHelpType = afxWinHelp;
    // The help context while a message box is up (HID_BASE_PROMPT + its string id).
    DWORD m_dwPromptContext = 0;
    CDocManager* m_pDocManager = nullptr;

protected:
    afx_msg void OnFileNew();
    afx_msg void OnAppExit();

    DECLARE_MESSAGE_MAP()

private:
    ATOM m_atomApp = 0;
    ATOM m_atomSystemTopic = 0;
    friend class CFrameWnd;
};

CWinApp* AFXAPI AfxGetApp();
LPCSTR AFXAPI AfxGetAppName();
// The application's DoMessageBox with a text or a string of the resource module.
int AFXAPI AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));
// The start of the program: the module, the command line and the
// application's thread; AfxWinTerm ends it.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
void AFXAPI AfxWinTerm();
// The program's WinMain: AfxWinInit, InitApplication, InitInstance, Run
// (or ExitInstance after a failed InitInstance), AfxWinTerm.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
