/*
 * Builds file lists in global memory and gives tests a window to drop them on. A block goes into a
 * FileListData, whose IDataObject a test can hand to the window's drop target. The target posts
 * its message to the owner and keeps the paths, which TakeDropMessage and Files read back. The
 * target is made after its window and released before the window is destroyed.
 */
#include "DragDropTestSupport.h"

#include <shlobj.h>

namespace {

template <typename Char>
HGLOBAL FileListBlock(const std::vector<std::basic_string<Char>>& names, BOOL wide)
{
    std::basic_string<Char> list;
    for (const auto& name : names)
        list.append(name).push_back(0);
    list.push_back(0);
    // Room for the header and the names, where each name ends with a zero and the list with one
    // more: "a" and "bc" take 2 + 3 + 1 = 6 characters. GHND zeroes the block, so the header
    // fields not set below are 0.
    HGLOBAL hBlock = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(Char));
    auto* pDropFiles = static_cast<DROPFILES*>(GlobalLock(hBlock));
    pDropFiles->pFiles = sizeof(DROPFILES);
    pDropFiles->fWide = wide;
    memcpy(pDropFiles + 1, list.data(), list.size() * sizeof(Char));
    GlobalUnlock(hBlock);
    return hBlock;
}

}  // namespace

DropTestWindow::DropTestWindow()
{
    AfxOleInit();
    window.CreateEx(0, AfxRegisterWndClass(0), "Drop here", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    target = std::make_unique<CKORFileDropTarget>(&window, &owner, WM_KOR_DROPFILES);
}

DropTestWindow::~DropTestWindow()
{
    target.reset();
    window.DestroyWindow();
}

IDropTarget* DropTestWindow::Registered() const
{
    // OLE stores the registered target as a property of the window. No reference is added here, so
    // the caller must not release it.
    return static_cast<IDropTarget*>(GetPropA(window.m_hWnd, "OleDropTargetInterface"));
}

std::optional<MSG> DropTestWindow::TakeDropMessage()
{
    MSG msg;
    if (!PeekMessageA(&msg, owner.m_hWnd, WM_KOR_DROPFILES, WM_KOR_DROPFILES, PM_REMOVE))
        return std::nullopt;
    return msg;
}

std::vector<CString> DropTestWindow::Files() const
{
    std::vector<CString> files;
    for (INT_PTR i = 0; i < target->m_files.GetSize(); ++i)
        files.push_back(target->m_files[i]);
    return files;
}

FileListData::FileListData(HGLOBAL hBlock)
{
    source.CacheGlobalData(CF_HDROP, hBlock);
}

IDataObject* FileListData::Get()
{
    // The interface comes without an added reference and is valid as long as source lives.
    return static_cast<IDataObject*>(source.GetInterface(&IID_IDataObject));
}

HGLOBAL OwnFileListBlock(const std::vector<CString>& paths)
{
    CStringArray array;
    for (const auto& path : paths)
        array.Add(path);
    return KorBuildFileListBlock(array);
}

HGLOBAL WideFileListBlock(const std::vector<std::wstring>& names)
{
    return FileListBlock(names, TRUE);
}

HGLOBAL AnsiFileListBlock(const std::vector<std::string>& names)
{
    return FileListBlock(names, FALSE);
}

std::wstring Wide(LPCSTR text)
{
    // With -1 the length includes the terminator, which the resize below drops: "abc" gives 4,
    // then 3.
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(wcslen(wide.c_str()));
    return wide;
}
