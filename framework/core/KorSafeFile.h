// A file whose operations never throw: each failure leaves its exception
// behind as the last exception and the operation returns a neutral result.
#pragma once

#include <afx.h>
#include <memory>

class CKORSafeFile : public CFile
{
    DECLARE_DYNAMIC(CKORSafeFile)
public:
    CKORSafeFile() = default;

    // FALSE when the file cannot be opened; the cause is also kept.
    BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError = nullptr) override;
    // 0 on a failure.
    UINT Read(void* lpBuf, UINT nCount) override;
    void Write(const void* lpBuf, UINT nCount) override;
    // (ULONGLONG)-1 on a failure.
    ULONGLONG Seek(LONGLONG lOff, UINT nFrom) override;
    // 0 on a failure.
    ULONGLONG GetPosition() const override;
    void Flush() override;
    void Abort() override;
    void Close() override;

    // The exception of the latest failure (owned by the file), null when none
    // failed yet. A later successful operation keeps it.
    CException* GetLastException() const { return m_pLastException.get(); }

private:
    struct ExceptionDeleter
    {
        void operator()(CException* e) const { e->Delete(); }
    };

    void Keep(CException* e) const;

    mutable std::unique_ptr<CException, ExceptionDeleter> m_pLastException;
};
