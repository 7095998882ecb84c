// Named shared memory, and the block through which instances of the program
// share the trace rotation counter and hand over their command lines.
#pragma once

#include "KorHandle.h"

#include <afx.h>

// 1304 bytes, the same for every instance.
struct KorSharedCommandBlock
{
    volatile LONG rotationCounter;  // changed only by interlocked increment
    char arguments[5][260];         // slot 0 the program path, 1 to 4 the first arguments
};
static_assert(sizeof(KorSharedCommandBlock) == 1304, "the shared block has a fixed size");

class CKORSharedMemBase
{
public:
    CKORSharedMemBase() = default;
    virtual ~CKORSharedMemBase();
    CKORSharedMemBase(const CKORSharedMemBase&) = delete;
    CKORSharedMemBase& operator=(const CKORSharedMemBase&) = delete;

    // Maps the page-file mapping of m_strName and m_nSize; a new mapping is zeroed.
    HRESULT Map();
    void* GetView() const { return m_pView; }

protected:
    CString m_strName;
    KorHandle m_hMapping;
    void* m_pView = nullptr;
    DWORD m_nSize = 0;
};

class CKORGlobalSharedMem : public CKORSharedMemBase
{
public:
    CKORGlobalSharedMem();
    ~CKORGlobalSharedMem() override;
    // Names the block after the program file and maps it.
    void Create();
};

// The block of this process; null when it could not be mapped.
KorSharedCommandBlock* KorGetSharedCommandBlock();
// Argument i of the newest start (0 the program path); empty without the block.
CString KorGetSharedArgument(int i);
