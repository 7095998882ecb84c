// Geometry (CPoint, CSize, CRect) and the GDI wrappers: CGdiObject with its
// kinds, and CDC with the paint, client and window device contexts.
// FromHandle answers a permanent wrapper when one is attached to the handle
// on this thread, else a temporary one that the thread deletes when idle.
#pragma once

#include "afx.h"

#include <utility>

// Gives the Win32 geometry structs arithmetic and wraps GDI handles in C++ objects. The pen,
// brush, font, bitmap and region classes share the one handle kept in CGdiObject: their inline
// create methods call GDI and pass the new handle to Attach, and their FromHandle goes the other
// way, from handle to wrapper. CDC keeps a device context handle, and its inline methods forward
// to the GDI function of the same purpose. Drawing follows an order: get a device context, select
// objects into it, draw, then select the former objects back before the new ones are deleted.
// Points and rectangles convert freely to and from the plain structs, so they can be handed to the
// API as they are.
class CSize;
class CRect;

// Adds no data members to POINT, which lets CRect view its own corners as CPoint objects. A new
// member or a virtual function here would break CRect::TopLeft and CRect::BottomRight.
class CPoint : public tagPOINT
{
public:
    // POINT is a plain struct without a constructor, so the zeros have to be set here; a local
    // POINT would hold garbage.
    CPoint()
    {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY)
    {
        x = initX;
        y = initY;
    }
    CPoint(POINT initPt)
    {
        x = initPt.x;
        y = initPt.y;
    }
    CPoint(SIZE initSize)
    {
        x = initSize.cx;
        y = initSize.cy;
    }
    // Unpacks the coordinates that mouse messages carry in lParam. The casts to short keep the
    // sign, which matters when a point lies left of or above the origin: 0x0005FFF6 has the low
    // word 0xFFF6, which becomes -10 rather than 65526, and y becomes 5. Being explicit, it keeps
    // an ordinary integer from turning into a point by accident.
    explicit CPoint(LPARAM dwPoint)
    {
        x = static_cast<short>(LOWORD(dwPoint));
        y = static_cast<short>(HIWORD(dwPoint));
    }

    void Offset(int xOffset, int yOffset)
    {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT point) { Offset(point.x, point.y); }
    void SetPoint(int X, int Y)
    {
        x = X;
        y = Y;
    }

    bool operator==(POINT point) const { return x == point.x && y == point.y; }
    bool operator!=(POINT point) const { return !(*this == point); }
    CPoint& operator+=(POINT point)
    {
        Offset(point);
        return *this;
    }
    CPoint& operator-=(POINT point)
    {
        Offset(-point.x, -point.y);
        return *this;
    }
    CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    CPoint operator-(POINT point) const { return CPoint(x - point.x, y - point.y); }
    CPoint operator-() const { return CPoint(-x, -y); }
};

// An extent with signed parts. Subtraction and negation may give negative values, and nothing here
// clamps them.
class CSize : public tagSIZE
{
public:
    CSize()
    {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY)
    {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE initSize)
    {
        cx = initSize.cx;
        cy = initSize.cy;
    }
    CSize(POINT initPt)
    {
        cx = initPt.x;
        cy = initPt.y;
    }

    void SetSize(int CX, int CY)
    {
        cx = CX;
        cy = CY;
    }
    bool operator==(SIZE size) const { return cx == size.cx && cy == size.cy; }
    bool operator!=(SIZE size) const { return !(*this == size); }
    CSize& operator+=(SIZE size)
    {
        cx += size.cx;
        cy += size.cy;
        return *this;
    }
    CSize& operator-=(SIZE size)
    {
        cx -= size.cx;
        cy -= size.cy;
        return *this;
    }
    CSize operator+(SIZE size) const { return CSize(cx + size.cx, cy + size.cy); }
    CSize operator-(SIZE size) const { return CSize(cx - size.cx, cy - size.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
};

// Follows the Win32 convention that right and bottom lie just outside the area, so a width is a
// plain difference. The edges are stored as given and not put in order, so a rectangle may be
// inverted, with a negative Width() or Height().
class CRect : public tagRECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { SetRect(l, t, r, b); }
    CRect(const RECT& srcRect) { CopyRect(&srcRect); }
    CRect(LPCRECT lpSrcRect) { CopyRect(lpSrcRect); }
    // The second argument's type decides its meaning. For the pairs (10,20) and (30,40), a SIZE
    // gives right 40 and bottom 60, while the POINT overload below takes them as the opposite
    // corner, right 30 and bottom 40.
    CRect(POINT point, SIZE size) { SetRect(point.x, point.y, point.x + size.cx, point.y + size.cy); }
    CRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    // Treats left and top as a CPoint in place, relying on RECT being four LONGs in the order
    // left, top, right, bottom. The reference is live: changing it moves that corner of the
    // rectangle and leaves the other where it was.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
    // Steps one CPoint, that is two LONGs, past the start, which lands on right and bottom.
    CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Integer division drops the fraction towards zero: edges 0 and 5 give 2, edges -5 and 0 give
    // -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Both conversions hand out the address of this object, not of a copy, so an API that writes
    // through LPRECT changes the rectangle itself, and the pointer is valid just as long as the
    // object is.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // True for any rectangle without area, inverted ones included. IsRectNull is stricter and
    // wants all four edges zero: (5,5,5,9) is empty but not null.
    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top edges count as inside, right and bottom do not: (0,0,10,10) contains (0,0) but
    // not (10,10).
    BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }

    void SetRect(int x1, int y1, int x2, int y2)
    {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    // The cast to RECT selects the struct's built-in assignment. Assigning to *this directly would
    // pick operator=, which calls CopyRect again and would recurse without end. The pointer is
    // dereferenced, so it must not be null; the same goes for the constructor that takes an
    // LPCRECT.
    void CopyRect(LPCRECT lpSrcRect) { *static_cast<RECT*>(this) = *lpSrcRect; }
    BOOL EqualRect(LPCRECT lpRect) const { return ::EqualRect(this, lpRect); }

    // Moves each edge outwards, so the width grows by twice x and the height by twice y.
    void InflateRect(int x, int y)
    {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    // The argument is a set of four margins, one per side, not an area. Inflating (10,10,20,20) by
    // (1,2,3,4) gives (9,8,23,24).
    void InflateRect(LPCRECT lpRect)
    {
        left -= lpRect->left;
        top -= lpRect->top;
        right += lpRect->right;
        bottom += lpRect->bottom;
    }
    void InflateRect(int l, int t, int r, int b)
    {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    // Shrinks by inflating with negated amounts. There is no stop at zero: a width of 10 deflated
    // by 6 on both sides ends with right 2 less than left.
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    void DeflateRect(LPCRECT lpRect)
    {
        left += lpRect->left;
        top += lpRect->top;
        right -= lpRect->right;
        bottom -= lpRect->bottom;
    }
    void DeflateRect(int l, int t, int r, int b)
    {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }
    void OffsetRect(int x, int y)
    {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT point) { OffsetRect(point.x, point.y); }
    void OffsetRect(SIZE size) { OffsetRect(size.cx, size.cy); }
    void MoveToX(int x)
    {
        // The right edge must be set first, because Width() still needs the old left. Moving left
        // 10, right 30 to x = 50 gives right 70, then left 50. With the order swapped, Width()
        // would be -20 and right would stay at 30.
        right = Width() + x;
        left = x;
    }
    void MoveToY(int y)
    {
        // The same order as in MoveToX: Height() reads top, so top may change only afterwards.
        bottom = Height() + y;
        top = y;
    }
    void MoveToXY(int x, int y)
    {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT point) { MoveToXY(point.x, point.y); }
    void NormalizeRect();

    // Stores the overlap here and answers FALSE, with an empty rectangle stored, when there is
    // none. Rectangles that merely share an edge do not overlap.
    BOOL IntersectRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::IntersectRect(this, lpRect1, lpRect2); }
    // Stores the smallest rectangle around both sources. An empty source is ignored, so (0,0,0,0)
    // joined with (5,5,10,10) stays (5,5,10,10) and is not stretched to the origin.
    BOOL UnionRect(LPCRECT lpRect1, LPCRECT lpRect2) { return ::UnionRect(this, lpRect1, lpRect2); }
    // The result has to be a rectangle again, so something is cut off just when lpRectSrc2 spans
    // lpRectSrc1 fully in one direction; a bite out of a corner leaves the first rectangle
    // unchanged.
    BOOL SubtractRect(LPCRECT lpRectSrc1, LPCRECT lpRectSrc2) { return ::SubtractRect(this, lpRectSrc1, lpRectSrc2); }

    CRect& operator=(const RECT& srcRect)
    {
        CopyRect(&srcRect);
        return *this;
    }
    bool operator==(const RECT& rect) const { return ::EqualRect(this, &rect) != FALSE; }
    bool operator!=(const RECT& rect) const { return !(*this == rect); }
    CRect& operator+=(POINT point)
    {
        OffsetRect(point);
        return *this;
    }
    CRect& operator-=(POINT point)
    {
        OffsetRect(-point.x, -point.y);
        return *this;
    }
    // Passes this as both source and destination, which the API allows. Without an overlap the
    // rectangle becomes empty; a caller that must know can test IsRectEmpty().
    CRect& operator&=(const RECT& rect)
    {
        ::IntersectRect(this, this, &rect);
        return *this;
    }
    CRect& operator|=(const RECT& rect)
    {
        ::UnionRect(this, this, &rect);
        return *this;
    }
    // Works on a copy, so the operand is unchanged. Adding a point shifts the rectangle and does
    // not enlarge it.
    CRect operator+(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(point);
        return r;
    }
    CRect operator-(POINT point) const
    {
        CRect r(*this);
        r.OffsetRect(-point.x, -point.y);
        return r;
    }
    CRect operator&(const RECT& rect) const
    {
        CRect r;
        ::IntersectRect(&r, this, &rect);
        return r;
    }
    CRect operator|(const RECT& rect) const
    {
        CRect r;
        ::UnionRect(&r, this, &rect);
        return r;
    }
};

// The common base of the GDI object kinds, holding one handle. Copying is deleted because two
// wrappers would otherwise hold the same handle, with no telling which of them owns it.
class CGdiObject : public CObject
{
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    static CGdiObject* PASCAL FromHandle(HGDIOBJ hObject);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
    // Null for a null object, as in MFC.
    HGDIOBJ GetSafeHandle() const
    {
        return this == nullptr ? nullptr : m_hObject;
    }
#pragma GCC diagnostic pop
    // Reads the member directly, so it needs a real object. It allows a wrapper to be passed where
    // the API wants a handle; the derived classes add conversions to their own handle types.
    operator HGDIOBJ() const
    {
        return m_hObject;
    }

    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // The count is the size of the buffer in bytes. The answer is the number of bytes stored, zero
    // on failure, and the derived GetLogPen, GetLogBrush, GetLogFont and GetBitmap pass that
    // number on.
    int GetObject(int nCount, LPVOID lpObject) const
    {
        return ::GetObjectA(m_hObject, nCount, lpObject);
    }
    UINT GetObjectType() const
    {
        return ::GetObjectType(m_hObject);
    }
    BOOL CreateStockObject(int nIndex)
    {
        // Stores the handle directly rather than through Attach, so the wrapper should hold no
        // other object at this point. Stock objects belong to the system, and nothing new is
        // created.
        return (m_hObject = ::GetStockObject(nIndex)) != nullptr;
    }

    // Null while no object is held. The region and device context methods below read it directly.
    HGDIOBJ m_hObject = nullptr;
};

class CPen : public CGdiObject
{
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor);
    // The static_cast makes no check at run time, so the caller must pass a handle that really is
    // of this kind. The same holds for FromHandle in the other kinds.
    static CPen* PASCAL FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
    {
        // The :: is needed here and in the other create methods: without it the name would find
        // the member and not the GDI function. The caller gets the answer of Attach.
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
};

class CBrush : public CGdiObject
{
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor);
    static CBrush* PASCAL FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }

    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    // Naming the class inside the parameter list declares CBitmap on the spot, since its
    // definition comes further down.
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    // GetSysColorBrush hands out a brush that the system owns and shares, so no new GDI object is
    // made, unlike with the create methods above. The index is one of the COLOR_ constants.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
};

class CFont : public CGdiObject
{
    DECLARE_DYNAMIC(CFont)
public:
    static CFont* PASCAL FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename);
    // A point size in tenths of a point, converted with the device's (or the screen's) vertical resolution.
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, class CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
};

class CBitmap : public CGdiObject
{
    DECLARE_DYNAMIC(CBitmap)
public:
    static CBitmap* PASCAL FromHandle(HBITMAP hBitmap)
    {
        return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }

    // From the resource module.
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // Packs the number into a pointer value and forwards to the name overload, so both ways of
    // naming a resource share one path.
    BOOL LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }
    // The null module means the system's predefined bitmaps, not a resource of the program.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
    {
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateBitmapIndirect(LPBITMAP lpBitmap) { return Attach(::CreateBitmapIndirect(lpBitmap)); }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
    CSize GetBitmapDimension() const;
};

class CRgn : public CGdiObject
{
    DECLARE_DYNAMIC(CRgn)
public:
    static CRgn* PASCAL FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateEllipticRgn(x1, y1, x2, y2)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT lpRect) { return Attach(::CreateEllipticRgnIndirect(lpRect)); }
    BOOL CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
    {
        return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
    }
    // x3 and y3 are the width and height of the ellipse that rounds the corners, not a third
    // point.
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
    }
    // Reshapes the region already held, so one of the create methods must have run first. It saves
    // making a new GDI object when a rectangle just changes.
    void SetRectRgn(int x1, int y1, int x2, int y2) { ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2); }
    void SetRectRgn(LPCRECT lpRect) { SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
    // The region's kind (SIMPLEREGION, COMPLEXREGION, NULLREGION) or ERROR.
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    // RGN_COPY uses just the first source, hence the null second one. GDI writes into an existing
    // region, so this object must already hold one, for example from CreateRectRgn(0, 0, 0, 0).
    int CopyRgn(const CRgn* pRgnSrc) { return CombineRgn(pRgnSrc, nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* pRgn) const
    {
        return ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject));
    }
    int OffsetRgn(int x, int y) { return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y); }
    int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
    // TRUE as soon as some part of the rectangle lies in the region; it need not be wholly inside.
    BOOL RectInRegion(LPCRECT lpRect) const { return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect); }
};

// Wraps one device context handle. Settings such as colours, modes and selected objects live in
// the device context itself and not in this object, so wrappers of the same handle see each
// other's changes.
class CDC : public CObject
{
    DECLARE_DYNCREATE(CDC)
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    static CDC* PASCAL FromHandle(HDC hDC);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnonnull-compare"
    HDC GetSafeHdc() const
    {
        return this == nullptr ? nullptr : m_hDC;
    }
#pragma GCC diagnostic pop
    operator HDC() const
    {
        return m_hDC;
    }

    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();

    // Pushes the whole state of the device context and answers its level, zero on failure. Pass
    // the level to RestoreDC: after two saves that answered 1 and 2, RestoreDC(1) returns to the
    // first state and discards both. A negative argument counts back from the top, so -1 undoes
    // the latest save.
    int SaveDC()
    {
        return ::SaveDC(m_hDC);
    }
    BOOL RestoreDC(int nSavedDC)
    {
        return ::RestoreDC(m_hDC, nSavedDC);
    }
    int GetDeviceCaps(int nIndex) const
    {
        return ::GetDeviceCaps(m_hDC, nIndex);
    }
    class CWnd* GetWindow() const;

    // Each answers the object that was selected before (a temporary wrapper
    // when it has none of its own).
    CPen* SelectObject(CPen* pPen)
    {
        // The cast relies on GDI replacing an object with one of the same kind, so selecting a pen
        // displaces a pen. Keep the answer and select it back before deleting the new object. It
        // may be a temporary wrapper, so don't store it beyond the current message.
        return static_cast<CPen*>(SelectGdiObject(pPen));
    }
    CBrush* SelectObject(CBrush* pBrush)
    {
        return static_cast<CBrush*>(SelectGdiObject(pBrush));
    }
    CFont* SelectObject(CFont* pFont)
    {
        return static_cast<CFont*>(SelectGdiObject(pFont));
    }
    CBitmap* SelectObject(CBitmap* pBitmap)
    {
        return static_cast<CBitmap*>(SelectGdiObject(pBitmap));
    }
    CGdiObject* SelectObject(CGdiObject* pObject)
    {
        return SelectGdiObject(pObject);
    }
    // The region's kind, as SelectClipRgn answers.
    int SelectObject(CRgn* pRgn)
    {
        // Clipping works on a copy of the region, so there is no former object to give back, and
        // the CRgn may be changed or deleted right after the call.
        return SelectClipRgn(pRgn);
    }
    // Works on bare handles with no wrapper involved, so the displaced handle can be kept for as
    // long as it is needed.
    HGDIOBJ SelectObject(HGDIOBJ hObject)
    {
        return ::SelectObject(m_hDC, hObject);
    }
    CGdiObject* SelectStockObject(int nIndex)
    {
        // The selection happens first, and its result, the displaced handle, is what gets wrapped.
        // Selecting a stock object is also a way to release one's own pen or brush from the device
        // context before deleting it.
        return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
    }
    CPen* GetCurrentPen() const
    {
        // The OBJ_ constant must match the handle type in the cast, here and in the three methods
        // below, because nothing checks the kind afterwards.
        return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN)));
    }
    CBrush* GetCurrentBrush() const
    {
        return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
    }
    CFont* GetCurrentFont() const
    {
        return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
    }
    CBitmap* GetCurrentBitmap() const
    {
        return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
    }

    COLORREF GetBkColor() const
    {
        return ::GetBkColor(m_hDC);
    }
    // Answers the former colour, so a caller can put it back when done. The other setters for
    // colours, modes and alignment below likewise answer the old value.
    COLORREF SetBkColor(COLORREF crColor)
    {
        return ::SetBkColor(m_hDC, crColor);
    }
    int GetBkMode() const
    {
        return ::GetBkMode(m_hDC);
    }
    int SetBkMode(int nBkMode)
    {
        return ::SetBkMode(m_hDC, nBkMode);
    }
    COLORREF GetTextColor() const
    {
        return ::GetTextColor(m_hDC);
    }
    COLORREF SetTextColor(COLORREF crColor)
    {
        return ::SetTextColor(m_hDC, crColor);
    }
    int SetROP2(int nDrawMode)
    {
        return ::SetROP2(m_hDC, nDrawMode);
    }
    int SetStretchBltMode(int nStretchMode)
    {
        return ::SetStretchBltMode(m_hDC, nStretchMode);
    }
    UINT SetTextAlign(UINT nFlags)
    {
        return ::SetTextAlign(m_hDC, nFlags);
    }
    int SetMapMode(int nMapMode)
    {
        return ::SetMapMode(m_hDC, nMapMode);
    }
    int GetMapMode() const
    {
        return ::GetMapMode(m_hDC);
    }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point)
    {
        return SetViewportOrg(point.x, point.y);
    }
    CPoint GetViewportOrg() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point)
    {
        return SetWindowOrg(point.x, point.y);
    }
    CPoint OffsetViewportOrg(int nWidth, int nHeight);
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const
    {
        ::DPtoLP(m_hDC, lpPoints, nCount);
    }
    // Converts the rectangle in place as two points, left/top and right/bottom, hence the count of
    // 2. In a mapping mode whose y axis points up, such as MM_LOMETRIC, top ends up greater than
    // bottom and Height() turns negative.
    void DPtoLP(LPRECT lpRect) const
    {
        ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2);
    }
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const
    {
        ::LPtoDP(m_hDC, lpPoints, nCount);
    }
    void LPtoDP(LPRECT lpRect) const
    {
        ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2);
    }

    // A null pRgn removes the clip region, so drawing reaches the whole surface again. The region
    // is taken in device units, not logical ones.
    int SelectClipRgn(CRgn* pRgn)
    {
        return ::SelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
    }
    // Combines the region with the current clipping as nMode says. A null region is accepted with
    // RGN_COPY, where it resets the clipping.
    int SelectClipRgn(CRgn* pRgn, int nMode)
    {
        return ::ExtSelectClipRgn(m_hDC, pRgn != nullptr ? static_cast<HRGN>(pRgn->m_hObject) : nullptr, nMode);
    }
    int GetClipBox(LPRECT lpRect) const
    {
        return ::GetClipBox(m_hDC, lpRect);
    }
    // Can only narrow the clipping. To widen it again, wrap the work in SaveDC and RestoreDC or
    // set a new clip region.
    int IntersectClipRect(int x1, int y1, int x2, int y2)
    {
        return ::IntersectClipRect(m_hDC, x1, y1, x2, y2);
    }
    int IntersectClipRect(LPCRECT lpRect)
    {
        return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    int ExcludeClipRect(int x1, int y1, int x2, int y2)
    {
        return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2);
    }
    int ExcludeClipRect(LPCRECT lpRect)
    {
        return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    BOOL PtVisible(int x, int y) const
    {
        return ::PtVisible(m_hDC, x, y);
    }
    BOOL RectVisible(LPCRECT lpRect) const
    {
        return ::RectVisible(m_hDC, lpRect);
    }

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point)
    {
        return MoveTo(point.x, point.y);
    }
    // Starts at the current position, draws up to but not including the end point, and makes the
    // end point the new current position, so successive calls form a connected path.
    BOOL LineTo(int x, int y)
    {
        return ::LineTo(m_hDC, x, y);
    }
    BOOL LineTo(POINT point)
    {
        return LineTo(point.x, point.y);
    }
    BOOL Polyline(const POINT* lpPoints, int nCount)
    {
        return ::Polyline(m_hDC, lpPoints, nCount);
    }
    // Closes the figure from the last point to the first and fills it with the current brush,
    // whereas Polyline leaves it open and unfilled.
    BOOL Polygon(const POINT* lpPoints, int nCount)
    {
        return ::Polygon(m_hDC, lpPoints, nCount);
    }
    // Draws the outline with the current pen and fills with the current brush; select a null brush
    // to keep the inside as it is.
    BOOL Rectangle(int x1, int y1, int x2, int y2)
    {
        return ::Rectangle(m_hDC, x1, y1, x2, y2);
    }
    BOOL Rectangle(LPCRECT lpRect)
    {
        return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
    {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }
    // The point is the width and height of the corner ellipse, not a position.
    BOOL RoundRect(LPCRECT lpRect, POINT point)
    {
        return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2)
    {
        return ::Ellipse(m_hDC, x1, y1, x2, y2);
    }
    BOOL Ellipse(LPCRECT lpRect)
    {
        return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // Answers the colour really set, which may differ from crColor on devices with fewer colours,
    // or -1 on failure, for instance outside the clip region.
    COLORREF SetPixel(int x, int y, COLORREF crColor)
    {
        return ::SetPixel(m_hDC, x, y, crColor);
    }
    COLORREF SetPixel(POINT point, COLORREF crColor)
    {
        return SetPixel(point.x, point.y, crColor);
    }
    COLORREF GetPixel(int x, int y) const
    {
        return ::GetPixel(m_hDC, x, y);
    }
    COLORREF GetPixel(POINT point) const
    {
        return GetPixel(point.x, point.y);
    }

    // Uses the given brush and not the selected one, and draws no outline. The right and bottom
    // edges are left out, so adjoining rectangles do not overlap.
    void FillRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    void FrameRect(LPCRECT lpRect, CBrush* pBrush)
    {
        ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    // Inverting the same rectangle a second time brings the old picture back.
    void InvertRect(LPCRECT lpRect)
    {
        ::InvertRect(m_hDC, lpRect);
    }
    BOOL FillRgn(CRgn* pRgn, CBrush* pBrush)
    {
        return ::FillRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject));
    }
    // nWidth is the thickness of the border's vertical strokes, nHeight that of its horizontal
    // ones.
    BOOL FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
    {
        return ::FrameRgn(m_hDC, static_cast<HRGN>(pRgn->m_hObject), static_cast<HBRUSH>(pBrush->m_hObject), nWidth,
                          nHeight);
    }
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // The rectangle is not const because BF_ADJUST in nFlags shrinks it to the area inside the
    // edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
    {
        return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
    }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
    {
        return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
    }
    // Drawn by XOR, so a second call with the same rectangle erases the first. Keep the calls
    // paired.
    void DrawFocusRect(LPCRECT lpRect)
    {
        ::DrawFocusRect(m_hDC, lpRect);
    }
    BOOL DrawIcon(int x, int y, HICON hIcon)
    {
        return ::DrawIcon(m_hDC, x, y, hIcon);
    }
    BOOL DrawIcon(POINT point, HICON hIcon)
    {
        return DrawIcon(point.x, point.y, hIcon);
    }

    // Copies without scaling, so one size serves both sides. Each position is in the logical units
    // of its own device context.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
    {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
    }
    // Scales when the two sizes differ, in the way set by SetStretchBltMode on this destination
    // context. Sizes of opposite sign mirror the picture.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop)
    {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight,
                            dwRop);
    }
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
    {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }

    // nCount is the length in bytes, so the text needs no terminator. Which point of the text x
    // and y refer to depends on SetTextAlign.
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount)
    {
        return ::TextOutA(m_hDC, x, y, lpszString, nCount);
    }
    BOOL TextOut(int x, int y, const CString& str)
    {
        return TextOut(x, y, str, str.GetLength());
    }
    // lpDxWidths gives the distance from each character cell to the next; null means the font's
    // own spacing.
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths)
    {
        return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
    {
        return ExtTextOut(x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
    }
    // An nCount of -1 means a null-terminated string. With DT_CALCRECT in nFormat nothing is drawn
    // and the rectangle is resized to fit the text, which is why it is not const.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
    {
        return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
    {
        return DrawText(str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const
    {
        return GetTextExtent(str, str.GetLength());
    }
    BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const
    {
        return ::GetTextMetricsA(m_hDC, lpMetrics);
    }

    // Null while no device context is held. The inline drawing and query methods pass it to GDI as
    // it is.
    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

private:
    CGdiObject* SelectGdiObject(CGdiObject* pObject);
};

// For use in a WM_PAINT handler: BeginPaint clips to the invalid area and marks it as valid, so
// using it elsewhere would swallow a pending repaint.
class CPaintDC : public CDC
{
    DECLARE_DYNAMIC(CPaintDC)
public:
    // BeginPaint; a failure throws CResourceException*.
    explicit CPaintDC(class CWnd* pWnd);
    ~CPaintDC() override;

    // Filled in by BeginPaint; rcPaint tells which part needs drawing. EndPaint takes the same
    // structure, so leave it unchanged.
    PAINTSTRUCT m_ps;

protected:
    // Kept as a handle next to the device context, because EndPaint asks for the window as well.
    HWND m_hWnd;
};

// For drawing outside WM_PAINT, with the origin at the top left of the client area. Such contexts
// are a shared resource, so keep the object local and short-lived.
class CClientDC : public CDC
{
    DECLARE_DYNAMIC(CClientDC)
public:
    // GetDC of the window (the screen for null); a failure throws CResourceException*.
    explicit CClientDC(class CWnd* pWnd);
    ~CClientDC() override;

protected:
    // ReleaseDC takes the window together with the device context, and both must match the GetDC
    // call; null stands for the screen.
    HWND m_hWnd;
};

// Covers the entire window with its caption and borders, and its origin is the window's top left
// corner, so client coordinates do not fit here without a shift.
class CWindowDC : public CDC
{
    DECLARE_DYNAMIC(CWindowDC)
public:
    // GetWindowDC of the window (the screen for null); a failure throws CResourceException*.
    explicit CWindowDC(class CWnd* pWnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};
