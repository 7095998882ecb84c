// What the drag and drop tests share: a visible window registered as a file
// drop target with its owner, data objects with file lists, and a file whose
// name lies outside the ANSI code page.
#pragma once

#include "KORFileDropTarget.h"
#include "KorFileListBlock.h"
#include "TestParent.h"
#include "support/ForeignFile.h"
#include "support/TempFolder.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class DropTestWindow
{
public:
    // The window covers the screen's top-left corner, where the tests put the cursor.
    DropTestWindow();
    ~DropTestWindow();

    // The IDropTarget that OLE keeps for the window.
    IDropTarget* Registered() const;
    // The drop message posted to the owner, taken from the queue.
    std::optional<MSG> TakeDropMessage();
    std::vector<CString> Files() const;

    CTestParent owner;
    CWnd window;
    std::unique_ptr<CKORFileDropTarget> target;
};

// A data object offering the global block as CF_HDROP (and nothing else).
class FileListData
{
public:
    explicit FileListData(HGLOBAL hBlock);
    IDataObject* Get();

    COleDataSource source;
};

// The program's own file-list block of the paths.
HGLOBAL OwnFileListBlock(const std::vector<CString>& paths);
// A file-list block of wide names, made here as any other program would.
HGLOBAL WideFileListBlock(const std::vector<std::wstring>& names);
// A file-list block of ANSI names (fWide 0), as older programs make it.
HGLOBAL AnsiFileListBlock(const std::vector<std::string>& names);
std::wstring Wide(LPCSTR text);

using testsupport::ForeignFile;
