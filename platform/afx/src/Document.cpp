/*
 * Keeps a document's title, path, modified flag and list of views, and loads and saves its
 * contents through an archive. The view list also governs lifetime: when the last view leaves an
 * auto-deleting document, OnChangedViewList closes it and OnCloseDocument deletes it. Callers
 * therefore must not touch such a document after removing a view or closing it. Commands that the
 * document does not handle go on to its template.
 */
#include "afxwin.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // The views are cut loose directly and not through RemoveView, which could start another close
    // on an object that is being destroyed.
    while (!m_viewList.IsEmpty())
        static_cast<CView*>(m_viewList.RemoveHead())->m_pDocument = nullptr;
    if (m_pDocTemplate != nullptr)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CFrameWnd* pFrame = GetNextView(pos)->GetParentFrame();
        if (pFrame != nullptr)
            pFrame->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL)
{
    m_strPathName = lpszPathName;
    CString name(lpszPathName);
    // The later of the two separators wins. For "C:\docs/a.txt" they are at 2 and 7, so the title
    // starts at 8, "a.txt". Without a separator both searches give -1 and the whole name is used.
    int slash = std::max(name.ReverseFind('\\'), name.ReverseFind('/'));
    SetTitle(name.Mid(slash + 1));
}

void CDocument::AddView(CView* pView)
{
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView)
{
    POSITION pos = m_viewList.Find(pView);
    if (pos == nullptr)
        return;
    m_viewList.RemoveAt(pos);
    pView->m_pDocument = nullptr;
    // This may delete the document, so no member may be used after it.
    OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    for (POSITION pos = GetFirstViewPosition(); pos != nullptr;) {
        CView* pView = GetNextView(pos);
        // The sender is taken to be up to date already. A null sender means that all views are
        // updated.
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::OnChangedViewList()
{
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName)
{
    CFile file;
    if (!file.Open(lpszPathName, CFile::modeRead | CFile::shareDenyWrite)) {
        AfxMessageBox("Failed to open document.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The old contents go only once the file is open. The flag set next tells OpenDocumentFile
    // that a later failure has cost the document its contents.
    DeleteContents();
    SetModifiedFlag();
    try {
        CArchive archive(&file, CArchive::load);
        // An empty file opens as an empty document, since reading from it would fail at once.
        if (file.GetLength() != 0)
            Serialize(archive);
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        DeleteContents();
        AfxMessageBox("Failed to open document.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName)
{
    try {
        CFile file(lpszPathName, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive archive(&file, CArchive::store);
        Serialize(archive);
        // Closing writes out buffered data and can itself fail, so it stays inside the try block
        // and ahead of clearing the modified flag.
        archive.Close();
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("Failed to save document.", MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    BOOL bAutoDelete = m_bAutoDelete;
    // Switched off while the loop empties the list, or removing the last view would enter this
    // method again and delete the document too early.
    m_bAutoDelete = FALSE;
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame != nullptr)
            pFrame->DestroyWindow();
        else
            pView->DestroyWindow();
        // A view without a window leaves the list here.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView)
            RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

void CDocument::DeleteContents()
{
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    CString prompt;
    prompt.Format("Save changes to %s?", static_cast<LPCSTR>(m_strPathName.IsEmpty() ? m_strTitle : m_strPathName));
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, 0)) {
    // No lets the caller go on and lose the changes, while Cancel, or a failed save after Yes,
    // stops it.
    case IDNO:
        return TRUE;
    case IDYES:
        // Without a path there is nowhere to save: the close is cancelled.
        return !m_strPathName.IsEmpty() && OnSaveDocument(m_strPathName);
    default:
        return FALSE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*)
{
    return SaveModified();
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
