// Frames, views and documents of a single-document template: creation,
// command routing, command UI of menus, the shell's DDE open and closing.
#include <afxwin.h>
#include <dde.h>
#include <gtest/gtest.h>

#include "AfxTestResources.h"
#include "support/TempFolder.h"

#include <string>
#include <vector>

namespace {

// Runs a small application with its own document, view and frame classes through the framework's
// document life cycle. The fixture registers a template, lets an empty command line create a new
// document, and keeps pointers to the resulting frame, view and document. The tests then send
// window messages or call the document and application directly, and read counters and recorded
// strings that the overrides leave behind. A hand-made DDE client plays the shell, and the form
// tests build a frame without any document. This counter is shared by the tests and returns to
// zero when the documents are gone.
int g_documentsAlive = 0;

class CTestDoc : public CDocument
{
    // The template knows its classes by RUNTIME_CLASS alone, so the document, view and frame all
    // need dynamic creation.
    DECLARE_DYNCREATE(CTestDoc)
public:
    // Counting here and in the destructor lets a test see that the framework deleted a document,
    // when a pointer to it can no longer be used.
    CTestDoc() { ++g_documentsAlive; }
    ~CTestDoc() override { --g_documentsAlive; }

    CString content;
    int handled = 0;

    void Serialize(CArchive& ar) override
    {
        // One function serves both directions: OnSaveDocument arrives with a storing archive,
        // opening a file with a loading one.
        if (ar.IsStoring())
            ar << content;
        else
            ar >> content;
    }
    // A single-document template reuses its document object, so old text has to be emptied here
    // before new content comes in.
    void DeleteContents() override { content.Empty(); }

protected:
    void OnHandled() { ++handled; }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestDoc, CDocument)

BEGIN_MESSAGE_MAP(CTestDoc, CDocument)
    ON_COMMAND(ID_TEST_HANDLED, &CTestDoc::OnHandled)
END_MESSAGE_MAP()

class CTestView : public CView
{
    DECLARE_DYNCREATE(CTestView)
public:
    int initialUpdates = 0;
    int updates = 0;
    int checkedCommands = 0;

    void OnDraw(CDC*) override {}
    void OnInitialUpdate() override
    {
        // The base class call leads to OnUpdate, so `updates` is already above zero when a test
        // starts.
        ++initialUpdates;
        CView::OnInitialUpdate();
    }
    void OnUpdate(CView*, LPARAM, CObject*) override { ++updates; }

protected:
    void OnChecked() { ++checkedCommands; }
    // Runs when the menu is about to open. Having a command handler as well keeps the item
    // enabled.
    void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }

    DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CTestView, CView)

BEGIN_MESSAGE_MAP(CTestView, CView)
    ON_COMMAND(ID_TEST_CHECKED, &CTestView::OnChecked)
    ON_UPDATE_COMMAND_UI(ID_TEST_CHECKED, &CTestView::OnUpdateChecked)
END_MESSAGE_MAP()

class CTestFrame : public CFrameWnd
{
    DECLARE_DYNCREATE(CTestFrame)
};

IMPLEMENT_DYNCREATE(CTestFrame, CFrameWnd)

class CTestApp : public CWinApp
{
public:
    // SW_HIDE keeps the main window off the screen when the shell command shows it.
    CTestApp() : CWinApp("Frame Test") { m_nCmdShow = SW_HIDE; }
    ~CTestApp() override
    {
        // Whatever a test left open goes with the application.
        if (m_pMainWnd != nullptr)
            m_pMainWnd->DestroyWindow();
        // Destroying the main window posts WM_QUIT to the thread. Left in the queue, it would be
        // found by the next test, which runs on the same thread.
        MSG msg;
        PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    // Keeps the text and answers No without showing a box, so no test waits for a user. For the
    // question about saving changes, No means discard them and go on.
    int DoMessageBox(LPCSTR lpszPrompt, UINT, UINT) override
    {
        messages.push_back(lpszPrompt);
        return IDNO;
    }
    CDocument* OpenDocumentFile(LPCSTR lpszFileName) override
    {
        // The name is recorded before the base class tries to open it, so a file that does not
        // exist is recorded too. A null name is kept as an empty string.
        opened.push_back(lpszFileName != nullptr ? lpszFileName : "");
        return CWinApp::OpenDocumentFile(lpszFileName);
    }

    std::vector<std::string> messages;
    std::vector<std::string> opened;
    int handledByApp = 0;

protected:
    void OnHandledByApp() { ++handledByApp; }

    DECLARE_MESSAGE_MAP()
};

// ID_TEST_HANDLED is also in the document's map. The entry here shows whether a command went past
// the document: with a document present this handler must not run for it.
BEGIN_MESSAGE_MAP(CTestApp, CWinApp)
    ON_COMMAND(ID_TEST_HANDLED, &CTestApp::OnHandledByApp)
    ON_COMMAND(ID_TEST_UNHANDLED + 100, &CTestApp::OnHandledByApp)
END_MESSAGE_MAP()

class SingleDocument : public testing::Test
{
protected:
    // The template must be registered before the shell command runs, because a default
    // CCommandLineInfo asks for a new file and that needs a template. Each pointer is asserted
    // before the next step uses it.
    void SetUp() override
    {
        app.AddDocTemplate(new CSingleDocTemplate(IDR_TEST_MENU, RUNTIME_CLASS(CTestDoc), RUNTIME_CLASS(CTestFrame),
                                                  RUNTIME_CLASS(CTestView)));
        CCommandLineInfo cmdInfo;
        ASSERT_TRUE(app.ProcessShellCommand(cmdInfo));
        frame = static_cast<CFrameWnd*>(app.m_pMainWnd);
        ASSERT_NE(nullptr, frame);
        view = static_cast<CTestView*>(frame->GetActiveView());
        ASSERT_NE(nullptr, view);
        doc = static_cast<CTestDoc*>(frame->GetActiveDocument());
        ASSERT_NE(nullptr, doc);
    }

    // Made anew for every test. The three pointers below are borrowed: the windows and the
    // document belong to the framework and go when the frame is destroyed.
    CTestApp app;
    CFrameWnd* frame = nullptr;
    CTestView* view = nullptr;
    CTestDoc* doc = nullptr;
};

TEST_F(SingleDocument, FileNewMakesTheFrameViewAndDocument)
{
    EXPECT_TRUE(frame->IsKindOf(RUNTIME_CLASS(CTestFrame)));
    EXPECT_EQ(doc, view->GetDocument());
    // The frame finds the view that fills its client area by this child ID, which is why the
    // widths below agree.
    EXPECT_EQ(AFX_IDW_PANE_FIRST, view->GetDlgCtrlID());
    EXPECT_EQ(1, view->initialUpdates);
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ("TestDoc - Test Frame", title);

    CRect client, pane;
    frame->GetClientRect(&client);
    view->GetWindowRect(&pane);
    EXPECT_EQ(client.Width(), pane.Width());
}

TEST_F(SingleDocument, CommandsGoToTheViewThenTheDocumentThenTheApplication)
{
    // Document and application both handle this command, so 1 and 0 show that routing stops at the
    // first handler. The next command is known to the application alone and falls through to it.
    frame->SendMessage(WM_COMMAND, ID_TEST_HANDLED);
    EXPECT_EQ(1, doc->handled);
    EXPECT_EQ(0, app.handledByApp);
    frame->SendMessage(WM_COMMAND, ID_TEST_UNHANDLED + 100);
    EXPECT_EQ(1, app.handledByApp);
    frame->SendMessage(WM_COMMAND, ID_TEST_CHECKED);
    EXPECT_EQ(1, view->checkedCommands);
}

TEST_F(SingleDocument, MenuItemsWithoutHandlersAreDisabledAndUpdateHandlersRun)
{
    CMenu* pPopup = frame->GetMenu()->GetSubMenu(0);
    ASSERT_NE(nullptr, pPopup);
    // Sending the message a menu causes on opening runs the update handlers without showing the
    // menu. The zero lParam says first popup, not the system menu.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(pPopup->m_hMenu), 0);
    EXPECT_EQ(0u, pPopup->GetMenuState(ID_TEST_HANDLED, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, pPopup->GetMenuState(ID_TEST_UNHANDLED, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_NE(0u, pPopup->GetMenuState(ID_TEST_CHECKED, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(SingleDocument, OpeningAFileReusesTheDocumentAndFrame)
{
    testsupport::TempFolder folder;
    CString path = folder / "saved.doc";
    doc->content = "stored text";
    ASSERT_TRUE(doc->OnSaveDocument(path));
    doc->content = "edited";
    // Without the modified flag there would be no question before the file replaces the document,
    // and the message count below would be 0.
    doc->SetModifiedFlag();

    // Answering No drops "edited", then the same document object is loaded again with "stored
    // text" from the file.
    ASSERT_EQ(doc, app.OpenDocumentFile(path));
    EXPECT_EQ(frame, app.m_pMainWnd);
    EXPECT_EQ("stored text", doc->content);
    EXPECT_EQ(path, doc->GetPathName());
    EXPECT_EQ("saved.doc", doc->GetTitle());
    EXPECT_FALSE(doc->IsModified());
    // The user was asked about the changes and answered No.
    ASSERT_EQ(1u, app.messages.size());
    CString title;
    frame->GetWindowText(title);
    EXPECT_EQ("saved.doc - Test Frame", title);
}

TEST_F(SingleDocument, AFileThatCannotBeReadLeavesTheDocumentAsItWas)
{
    // The modified flag stays off, so the single message expected below is the failure and not a
    // question about saving. The kept text shows that DeleteContents does not run when the file
    // cannot be opened.
    doc->content = "kept";
    testsupport::TempFolder folder;
    EXPECT_EQ(nullptr, app.OpenDocumentFile(folder / "missing.doc"));
    EXPECT_EQ("kept", doc->content);
    ASSERT_EQ(1u, app.messages.size());
    EXPECT_EQ("Failed to open document.", app.messages[0]);
}

TEST_F(SingleDocument, UpdateAllViewsSkipsTheSender)
{
    // Counted relative to the current value because the initial update has already raised it. The
    // second call names the view as sender, so the count stays at before + 1.
    int before = view->updates;
    doc->UpdateAllViews(nullptr);
    EXPECT_EQ(before + 1, view->updates);
    doc->UpdateAllViews(view);
    EXPECT_EQ(before + 1, view->updates);
}

// The client side of a DDE conversation with the frame.
class CDdeClient : public CWnd
{
public:
    HWND server = nullptr;
    int executeAcks = 0;

protected:
    // WM_DDE_ACK has two layouts. The first one answers the initiate message and carries two
    // atoms; later ones answer an execute and carry a packed status and memory handle. An unset
    // `server` tells which is due.
    LRESULT OnAck(WPARAM wParam, LPARAM lParam)
    {
        if (server == nullptr) {
            server = reinterpret_cast<HWND>(wParam);
            GlobalDeleteAtom(LOWORD(lParam));
            GlobalDeleteAtom(HIWORD(lParam));
        } else {
            UINT_PTR status = 0, data = 0;
            // Unpacking has to come before FreeDDElParam, which releases the packed block. The
            // handle inside is the command memory coming back, and the client that allocated it
            // frees it.
            UnpackDDElParam(WM_DDE_ACK, lParam, &status, &data);
            FreeDDElParam(WM_DDE_ACK, lParam);
            GlobalFree(reinterpret_cast<HGLOBAL>(data));
            ++executeAcks;
        }
        return 0;
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDdeClient, CWnd)
    ON_MESSAGE(WM_DDE_ACK, &CDdeClient::OnAck)
END_MESSAGE_MAP()

void PumpPending()
{
    // Empties the thread's queue and returns. Answers posted while a message is being dispatched
    // are picked up by the same loop.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST_F(SingleDocument, TheShellsOpenRequestReachesOpenDocumentFile)
{
    // The frame answers a DDE initiate only after the application has registered its name and
    // topic here.
    app.EnableShellOpen();
    CDdeClient client;
    ASSERT_TRUE(client.CreateEx(0, nullptr, "dde", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr));
    ATOM application = GlobalAddAtomA(app.m_pszExeName);
    ATOM topic = GlobalAddAtomA("system");
    // Initiate and its answer are both sent, not posted, so OnAck has run and `server` is set when
    // this returns. The atoms are counted; these deletes release this side's references, OnAck
    // those of the answer.
    frame->SendMessage(WM_DDE_INITIATE, reinterpret_cast<WPARAM>(client.m_hWnd), MAKELPARAM(application, topic));
    GlobalDeleteAtom(application);
    GlobalDeleteAtom(topic);
    ASSERT_EQ(frame->m_hWnd, client.server);

    const char command[] = "[open(\"C:\\some\\station list.pls\")]";
    // DDE needs movable global memory, and sizeof takes the terminating zero along. The quotes in
    // the command keep the path with its space in one piece.
    HGLOBAL hCommand = GlobalAlloc(GMEM_MOVEABLE, sizeof(command));
    memcpy(GlobalLock(hCommand), command, sizeof(command));
    GlobalUnlock(hCommand);
    // Execute must be posted, with the handle packed into lParam. The pump below delivers it and
    // then the acknowledgement.
    frame->PostMessage(WM_DDE_EXECUTE, reinterpret_cast<WPARAM>(client.m_hWnd),
                       PackDDElParam(WM_DDE_EXECUTE, 0, reinterpret_cast<UINT_PTR>(hCommand)));
    PumpPending();
    EXPECT_EQ(1, client.executeAcks);
    // The new document made in SetUp does not pass through this override, so the request is the
    // only entry.
    ASSERT_EQ(1u, app.opened.size());
    EXPECT_EQ("C:\\some\\station list.pls", app.opened[0]);
}

TEST_F(SingleDocument, ClosingTheMainFrameEndsTheDocumentAndTheLoop)
{
    // The document is unmodified, so closing asks nothing. The main window pointer becomes null,
    // which also keeps the CTestApp destructor from destroying the frame again.
    frame->SendMessage(WM_CLOSE);
    EXPECT_EQ(nullptr, app.m_pMainWnd);
    EXPECT_EQ(0, g_documentsAlive);
    MSG msg;
    EXPECT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

class CTestForm : public CFormView
{
    DECLARE_DYNCREATE(CTestForm)
public:
    CTestForm() : CFormView(IDD_TEST_FORM) {}
    CString name = "form text";

    // Works both ways: the initial update copies `name` into the edit control, and saving would
    // copy the control back.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, IDC_NAME, name); }
};

IMPLEMENT_DYNCREATE(CTestForm, CFormView)

// A frame of the test menu with the test form as its view, after its initial update.
CTestFrame* MakeFormFrame()
{
    // With no template involved, the context tells the frame which view class to create. There is
    // no document, so commands go from the view and frame to the application.
    CCreateContext context;
    context.m_pNewViewClass = RUNTIME_CLASS(CTestForm);
    auto* frame = new CTestFrame;
    if (!frame->LoadFrame(IDR_TEST_MENU, WS_OVERLAPPEDWINDOW, nullptr, &context))
        return nullptr;
    frame->InitialUpdateFrame(nullptr, TRUE);
    return frame;
}

TEST(FormView, AFormMadeFromATemplateFillsItsControlsAtTheInitialUpdate)
{
    CTestApp app;
    CTestFrame* frame = MakeFormFrame();
    ASSERT_NE(nullptr, frame);
    auto* form = static_cast<CTestForm*>(frame->GetActiveView());
    ASSERT_NE(nullptr, form);
    ASSERT_TRUE(form->IsKindOf(RUNTIME_CLASS(CFormView)));
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    CString text;
    form->GetDlgItemText(IDC_NAME, text);
    EXPECT_EQ("form text", text);
    // CTestApp destroys just its main window on the way out, and MakeFormFrame does not set one,
    // so the frame is destroyed here.
    frame->DestroyWindow();
}

TEST(FormView, TheFramesAcceleratorWorksFromTheFormsEdit)
{
    CTestApp app;
    CTestFrame* frame = MakeFormFrame();
    ASSERT_NE(nullptr, frame);
    // A window has to be visible before its edit can take the focus.
    frame->ShowWindow(SW_SHOW);
    frame->GetActiveView()->GetDlgItem(IDC_NAME)->SetFocus();
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit marks a key as down. Accelerators read Ctrl from this state, not from the
    // message, so it is set before the hand-made H keystroke.
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG msg = {GetFocus(), WM_KEYDOWN, 'H', 1, 0, {}};
    const BOOL bTranslated = app.PreTranslateMessage(&msg);
    // Ctrl is released before the checks so that later tests do not see it held.
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    EXPECT_TRUE(bTranslated);
    EXPECT_EQ(1, app.handledByApp);
    frame->DestroyWindow();
}

TEST(FormView, EnterAndEscInTheFormsEditLeaveTheFormAsItIs)
{
    CTestApp app;
    CTestFrame* frame = MakeFormFrame();
    ASSERT_NE(nullptr, frame);
    frame->ShowWindow(SW_SHOW);
    CView* form = frame->GetActiveView();
    ASSERT_NE(nullptr, form);
    // In a plain dialog these keys mean OK and Cancel, whose default handling ends the dialog. A
    // form must not close or hide that way.
    for (UINT nKey : {VK_RETURN, VK_ESCAPE}) {
        form->GetDlgItem(IDC_NAME)->SetFocus();
        PostMessageA(GetFocus(), WM_KEYDOWN, nKey, 1);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Same order as the application's message loop: the framework looks at the message
            // first, and what it does not consume is dispatched.
            if (!app.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        EXPECT_EQ(form, frame->GetActiveView()) << nKey;
        EXPECT_TRUE(form->IsWindowVisible()) << nKey;
        EXPECT_TRUE(frame->IsWindowVisible()) << nKey;
    }
    frame->DestroyWindow();
}

}  // namespace
