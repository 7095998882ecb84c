/*
 * Drives the disc-recording library's tree functions through one handle and streams the finished
 * image into a file. Create or TakeOver must supply the tree first: Ready turns the other tree
 * calls away while the handle is 0, and otherwise clears the last error before the library reports
 * a new one. Those calls also mark the tree in the operation owner through OwnerGuard, so a cancel
 * can find the handle to abort. WriteImage runs the chain of SetVolume, size and PrepareImage,
 * then loops over ReadImageChunk and WriteFile.
 */
#include "CutlaneFileTree.h"

#include "CutlaneModule.h"
#include "KORFileTool.h"
#include "KorAppHelpers.h"
#include "KorHandle.h"
#include "KorTrace.h"

#include <shlwapi.h>

#include <algorithm>
#include <vector>

using namespace CutlaneLib;

#define TREE_PREFIX m_hTree, m_szErrorText, static_cast<int32_t>(sizeof(m_szErrorText)), &m_dwSystemError

namespace Cutlane {

namespace {

enum : UINT {
    IDS_WRITING_IMAGE = 30028,
    IDS_NO_FILE_SELECTED = 30058,
    IDS_WRONG_TYPE_OF_FILE = 30059,
    IDS_CANNOT_BE_OPENED = 30060,
    IDS_ERROR_CREATING_IMAGE = 30061,
    IDS_SYSTEM_MESSAGE = 30062,
    IDS_TREE_TOO_DEEP = 30068,
};

constexpr int64_t kChunkSize = 65536;

CString Text(const char* buffer, size_t size)
{
    return CString(buffer, static_cast<int>(strnlen(buffer, size)));
}

HRESULT Traced(int line, HRESULT hr)
{
    return TraceHResult(".\\CutlaneFileTree", line, hr);
}

}  // namespace

FileTree::FileTree(CallbackObject* pForwardTarget, OperationOwner* pOwner)
    : CallbackObject(pForwardTarget), m_pOwner(pOwner)
{
}

// Closes the tree while the CallbackObject base, whose address Create gave the library, still
// exists.
FileTree::~FileTree()
{
    Close();
}

void FileTree::ClearError()
{
    m_nError = EN_SUCCESS;
    m_dwSystemError = 0;
    m_szErrorText[0] = '\0';
}

bool FileTree::Ready()
{
    if (m_hTree == 0) {
        m_nError = EN_INVALID_INPUT_PARAMETER;
        return false;
    }
    ClearError();
    return true;
}

bool FileTree::Create()
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    // An earlier tree is closed first, or its handle would be overwritten and leak.
    Close();
    const CutlaneFunctions* lib = CutlaneLibrary();
    if (lib == nullptr) {
        m_nError = EN_NOT_FOUND;
        strcpy(m_szErrorText, "Cutlane.dll cannot be loaded");
        return false;
    }
    m_dwSystemError = 1;
    // The callback argument must be the address of the CallbackObject base, which can differ from
    // this in a class with two bases.
    m_nError = lib->treeCreate(&m_hTree, m_szErrorText, sizeof(m_szErrorText), &m_dwSystemError, LibraryCallback,
                               static_cast<CallbackObject*>(this), 1, 0, 0, 1);
    return m_nError == EN_SUCCESS;
}

// Wipes the error record too, so read GetErrorCode and GetErrorText before closing. A nonzero
// handle implies that the library was bound, so its pointer is not tested here.
bool FileTree::Close()
{
    if (m_hTree != 0)
        CutlaneLibrary()->close(&m_hTree);
    m_hTree = 0;
    ClearError();
    return true;
}

void FileTree::TakeOver(FileTree& other)
{
    if (&other == this)
        return;
    Close();
    m_hTree = other.m_hTree;
    other.m_hTree = 0;
}

bool FileTree::AddItem(LPCSTR sourcePath, LPCSTR name, const uint32_t* pValue)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return false;
    // A null source reaches the library as null, not as an empty text; that is how an empty folder
    // is asked for.
    const CString shortPath = sourcePath != nullptr ? CKORFileTool::GetShortPath(sourcePath) : CString();
    uint32_t value = pValue != nullptr ? *pValue : 0;
    m_nError = CutlaneLibrary()->treeAddItem(TREE_PREFIX, sourcePath != nullptr ? shortPath.GetString() : nullptr, name,
                                             2, &value);
    return m_nError == EN_SUCCESS;
}

int FileTree::GetDepth()
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return 0;
    return CutlaneLibrary()->treeGetDepth(m_hTree);
}

bool FileTree::SetVolume(int depth, LPCSTR volumeLabel, LPCSTR secondText, LPCSTR thirdText)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return false;
    m_nError = CutlaneLibrary()->treeSetVolume(TREE_PREFIX, 0, depth, 1, volumeLabel, secondText, thirdText);
    // PrepareImage's own OwnerGuard finds the owner marked already and leaves it alone, so the
    // mark lasts until this method ends.
    return PrepareImage();
}

bool FileTree::PrepareImage()
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return false;
    m_nError = CutlaneLibrary()->treePrepareImage(TREE_PREFIX);
    return m_nError == EN_SUCCESS;
}

int64_t FileTree::GetImageSize()
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return 0;
    uint32_t high = 0;
    const uint32_t low = CutlaneLibrary()->treeGetImageSize(m_hTree, &high);
    // Widened before the shift, since shifting a 32-bit value by 32 is undefined. High 1 and low
    // 705032704 give 5000000000 bytes.
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool FileTree::ReadImageChunk(uint32_t size, void* pBuffer)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return false;
    m_nError = CutlaneLibrary()->treeReadImageChunk(TREE_PREFIX, size, pBuffer);
    return m_nError == EN_SUCCESS;
}

// Node 0 is recorded as an error as well, so a GetNext that merely finds no further node leaves
// EN_INVALID_INPUT_PARAMETER behind. Test the node to end a walk.
FileTree::Item FileTree::NodeResult(uint32_t node)
{
    if (node == 0)
        m_nError = EN_INVALID_INPUT_PARAMETER;
    return Item(node, this);
}

FileTree::Item FileTree::GetRoot()
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return Item(0, nullptr);
    return NodeResult(CutlaneLibrary()->treeGetRoot(m_hTree));
}

FileTree::Item FileTree::GetFirstChild(uint32_t node)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return Item(0, nullptr);
    return NodeResult(CutlaneLibrary()->treeGetFirstChild(m_hTree, node));
}

FileTree::Item FileTree::GetNext(uint32_t parent, uint32_t node)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return Item(0, nullptr);
    return NodeResult(CutlaneLibrary()->treeGetNext(m_hTree, parent, node));
}

bool FileTree::GetItemInfo(uint32_t node, CString& source, CString& name, CString& discPath)
{
    OwnerGuard guard(m_pOwner, nullptr, this);
    if (!Ready())
        return false;
    // Zeroed, so that a text the library does not fill comes back empty. The answer true only
    // tells that a tree was open.
    char texts[3][MAX_PATH] = {};
    CutlaneLibrary()->treeGetItemInfo(m_hTree, node, texts[0], texts[1], texts[2]);
    source = Text(texts[0], MAX_PATH);
    name = Text(texts[1], MAX_PATH);
    discPath = Text(texts[2], MAX_PATH);
    return true;
}

HRESULT FileTree::WriteImage(LPCSTR path, LPCSTR volumeLabel, LPCSTR productName)
{
    if (GetRoot().first == 0)
        AddReportFromResource(IDS_NO_FILE_SELECTED, KOR::ReportInformation);
    if (path == nullptr || *path == '\0') {
        AddReportFromResource(IDS_NO_FILE_SELECTED, KOR::ReportInformation);
        return Traced(__LINE__, E_INVALIDARG);
    }
    // Case does not matter: "disc.ISO" passes, while "disc.iso.txt" yields ".txt" and "disc" an
    // empty extension, and both are refused.
    if (lstrcmpiA(PathFindExtensionA(path), ".iso") != 0) {
        AddReportFromResource(IDS_WRONG_TYPE_OF_FILE, KOR::ReportInformation);
        return Traced(__LINE__, E_INVALIDARG);
    }
    const int depth = GetDepth();
    if (m_bStrictDepth && depth > 8) {
        AddReportFromResource(IDS_TREE_TOO_DEEP, KOR::ReportError);
        return Traced(__LINE__, E_FAIL);
    }
    if (!SetVolume(depth, volumeLabel, "Cutlane", productName)) {
        AddReportFromResource(IDS_ERROR_CREATING_IMAGE, KOR::ReportInformation);
        return Traced(__LINE__, E_FAIL);
    }
    const int64_t size = GetImageSize();
    if (!PrepareImage()) {
        AddReportFromResource(IDS_ERROR_CREATING_IMAGE, KOR::ReportInformation);
        return Traced(__LINE__, E_FAIL);
    }
    // Opened only after the layout has succeeded, because CREATE_ALWAYS empties an existing file.
    const KorHandle file(
        CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        AddReport(FormatModuleString(IDS_CANNOT_BE_OPENED, path), KOR::ReportError);
        return Traced(__LINE__, HRESULT_FROM_WIN32(error));
    }
    AddReport(FormatModuleString(IDS_WRITING_IMAGE, path), KOR::ReportInformation);

    std::vector<uint8_t> buffer(2 * kChunkSize, 0);
    int64_t remaining = size;
    double lastPercent = 0.0;
    // A size of 163840 is written as 65536, 65536 and 32768 bytes. The passes see 0, 40, 80 and
    // 100 percent: 0 equals the starting lastPercent and is not sent, 40 and 80 are sent by the
    // first branch, and 100 is left to the end branch, so it goes out once.
    for (;;) {
        // An empty image is complete at once: no division by its size.
        const double percent = size > 0 ? static_cast<double>(size - remaining) * 100.0 / static_cast<double>(size)
                                        : 100.0;
        if (percent != lastPercent && percent != 100.0) {
            BroadcastProgress(percent, 0.0);
            lastPercent = percent;
        }
        if (remaining <= 0) {
            BroadcastProgress(100.0, 0.0);
            return S_OK;
        }
        // Tested after the end test, so a request that comes after the last chunk still yields
        // S_OK. The cancelled code is positive and passes SUCCEEDED, so callers must compare it by
        // value.
        if (m_pOwner != nullptr && m_pOwner->cancelRequested)
            return kImageWriteCancelled;
        const int64_t chunk = std::min(remaining, kChunkSize);
        if (!ReadImageChunk(static_cast<uint32_t>(chunk), buffer.data())) {
            AddReportFromResource(IDS_ERROR_CREATING_IMAGE, KOR::ReportInformation);
            return Traced(__LINE__, E_FAIL);
        }
        DWORD written = 0;
        if (!WriteFile(file.Get(), buffer.data(), static_cast<DWORD>(chunk), &written, nullptr) ||
            written != static_cast<DWORD>(chunk)) {
            // A short write can leave no system error, and HRESULT_FROM_WIN32 of 0 would be S_OK;
            // ERROR_WRITE_FAULT keeps it a failure.
            const DWORD error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_WRITE_FAULT;
            char message[128];
            CString text;
            text.Format("%s %s", LoadModuleString(IDS_SYSTEM_MESSAGE).GetString(), FormatSystemMessage(error, message));
            AddReport(text, KOR::ReportError);
            return Traced(__LINE__, HRESULT_FROM_WIN32(error));
        }
        remaining -= chunk;
    }
}

}  // namespace Cutlane
