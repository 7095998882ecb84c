/*
 * A global object maps a page-file block named after the program file, so processes started from
 * files of the same name share it. Map does the work for Create, and the accessors read the block
 * through g_sharedBlock, which stays null when mapping fails.
 */
#include "KorSharedMem.h"

#include "KorProcessPath.h"

#include <utility>

namespace {
// Set by the block's constructor before WinMain and cleared by its
// destructor at exit; null until then and when mapping failed.
KorSharedCommandBlock* g_sharedBlock = nullptr;
}  // namespace

CKORSharedMemBase::~CKORSharedMemBase()
{
    if (m_pView != nullptr)
        UnmapViewOfFile(m_pView);
}

HRESULT CKORSharedMemBase::Map()
{
    if (m_hMapping || m_pView != nullptr || m_nSize == 0 || m_strName.IsEmpty())
        return E_FAIL;
    KorHandle mapping(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, m_nSize, m_strName));
    if (!mapping)
        return E_FAIL;
    // Read before MapViewOfFile can overwrite it: this value alone tells a new mapping from one
    // that another process already filled.
    DWORD error = GetLastError();
    void* view = MapViewOfFile(mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (view == nullptr)
        return E_FAIL;
    if (error != ERROR_ALREADY_EXISTS)
        memset(view, 0, m_nSize);
    // The members change only after both steps succeeded, so a failed Map can be tried again.
    m_hMapping = std::move(mapping);
    m_pView = view;
    return S_OK;
}

CKORGlobalSharedMem::CKORGlobalSharedMem()
{
    Create();
}

CKORGlobalSharedMem::~CKORGlobalSharedMem()
{
    // Runs before the base destructor unmaps the view, so the pointer never outlives the memory.
    g_sharedBlock = nullptr;
}

void CKORGlobalSharedMem::Create()
{
    CString path = KorGetCurrentProcessPath();
    // "C:\Apps\Tool.EXE" gives "tool.exe"; without a backslash ReverseFind answers -1 and the
    // whole path stays.
    CString name = path.Mid(path.ReverseFind('\\') + 1);
    name.MakeLower();
    m_strName = name + "_KOR_MMF_SMEM_GLOBAL";
    m_nSize = sizeof(KorSharedCommandBlock);
    if (SUCCEEDED(Map()))
        g_sharedBlock = static_cast<KorSharedCommandBlock*>(m_pView);
}

KorSharedCommandBlock* KorGetSharedCommandBlock()
{
    return g_sharedBlock;
}

CString KorGetSharedArgument(int i)
{
    KorSharedCommandBlock* block = KorGetSharedCommandBlock();
    if (block == nullptr || i < 0 || i >= 5)
        return CString();
    char slot[260];
    memcpy(slot, block->arguments[i], sizeof(slot));
    // Ends the text even if the slot was filled to its last byte.
    slot[259] = 0;
    return CString(slot);
}

// The process's block, built before WinMain and destroyed at exit.
CKORGlobalSharedMem g_KorGlobalSharedMem;
