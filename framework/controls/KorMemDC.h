// An off-screen device context over a target DC's clip box: drawing goes to
// a bitmap that the destructor copies to the target (printing draws directly).
#pragma once

#include <afxwin.h>

class CMemDC : public CDC
{
public:
    explicit CMemDC(CDC* pDC);
    ~CMemDC() override;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

private:
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CDC* m_pDC;
    CRect m_rect;
    bool m_bMemDC;
};
