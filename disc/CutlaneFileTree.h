// A data disc's file tree kept by the disc-recording library, which lays out
// its file system; the tree's image can be written into an ".iso" file.
#pragma once

#include "CutlaneCallbackObject.h"
#include "CutlaneOperationOwner.h"
#include "KorReportingObject.h"

#include <cstdint>
#include <utility>

namespace Cutlane {

class FileTree : public CallbackObject, public KOR::ReportingObject
{
public:
    typedef std::pair<uint32_t, FileTree*> Item;  // (node, tree); node 0: none

    FileTree(CallbackObject* pForwardTarget, OperationOwner* pOwner);
    ~FileTree() override;

    bool Create();
    bool Close();
    // Takes over the other tree's library tree; only the new holder closes it.
    void TakeOver(FileTree& other);

    // Adds a file or folder by its source path (none: an empty folder).
    bool AddItem(LPCSTR sourcePath, LPCSTR name, const uint32_t* pValue);
    int GetDepth();
    bool SetVolume(int depth, LPCSTR volumeLabel, LPCSTR secondText, LPCSTR thirdText);
    bool PrepareImage();
    int64_t GetImageSize();
    bool ReadImageChunk(uint32_t size, void* pBuffer);
    Item GetRoot();
    Item GetFirstChild(uint32_t node);
    Item GetNext(uint32_t parent, uint32_t node);
    // Source path, name and path on the disc.
    bool GetItemInfo(uint32_t node, CString& source, CString& name, CString& discPath);

    // Writes the laid-out image into an ".iso" file: S_OK, an error, or
    // 267014 when the owner asked to cancel (the partial file stays).
    HRESULT WriteImage(LPCSTR path, LPCSTR volumeLabel, LPCSTR productName);

    uint32_t GetHandle() const { return m_hTree; }
    int GetErrorCode() const { return m_nError; }
    DWORD GetSystemError() const { return m_dwSystemError; }
    LPCSTR GetErrorText() const { return m_szErrorText; }
    void ClearError();
    // Marks a call that could not reach the library (EN code 2).
    void SetInvalidInput() { m_nError = 2; }

    bool m_bStrictDepth = false;  // refuse images deeper than 8 levels

private:
    // Sets EN code 2 and answers false without a library tree; else clears the record.
    bool Ready();
    Item NodeResult(uint32_t node);

    uint32_t m_hTree = 0;
    int m_nError = 0;
    uint32_t m_dwSystemError = 0;
    char m_szErrorText[1024] = {};
    OperationOwner* m_pOwner;
};

// What WriteImage answers for a cancelled write.
constexpr HRESULT kImageWriteCancelled = 267014;

}  // namespace Cutlane
