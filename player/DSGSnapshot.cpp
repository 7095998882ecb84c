/*
 * Saves the paused video picture as an image file of fixed size. SaveSnapshot asks the active
 * engine's renderer for the size, then for the picture, and passes the bytes to
 * DSGSaveSnapshotImage. That function checks the header against the byte count, turns YUV into
 * RGB, scales with GDI and writes through the GDI+ encoder that matches the path's extension.
 */
#include "DSGSnapshot.h"

#include "DSGPlayerLogic.h"
#include "DSGSnapshotYuv.h"
#include "DSGPlayerTexts.h"
#include "DSGPlayerTrace.h"

#include <KorGdiPlus.h>
#include <KorHandle.h>

#include <shlwapi.h>

#include <algorithm>
#include <vector>

namespace {

// Selects an object into a device context for its lifetime.
class Selection
{
public:
    Selection(HDC hDC, HGDIOBJ object) : m_hDC(hDC), m_old(::SelectObject(hDC, object)) {}
    ~Selection()
    {
        // Only a successful selection is undone. The old object has to go back before the bitmap
        // or the device context is deleted.
        if (m_old != nullptr && m_old != HGDI_ERROR)
            ::SelectObject(m_hDC, m_old);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool Ok() const { return m_old != nullptr && m_old != HGDI_ERROR; }

private:
    HDC m_hDC;
    HGDIOBJ m_old;
};

// The bytes of the pixels that the header describes, 0 for a header that describes none.
size_t PixelBytes(const BITMAPINFOHEADER& header)
{
    if (header.biWidth <= 0 || header.biHeight == 0 || header.biPlanes != 1 ||
        (header.biBitCount != 16 && header.biBitCount != 24 && header.biBitCount != 32) ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return 0;
    // A negative height means rows stored from top to bottom. Subtracting in unsigned 64-bit
    // arithmetic also copes with the lowest LONG, which has no positive counterpart.
    const ULONGLONG height = header.biHeight < 0 ? 0ULL - header.biHeight : static_cast<ULONGLONG>(header.biHeight);
    // Rows are padded to whole DWORDs: 5 pixels of 24 bits are 120 bits, which take 16 bytes.
    const ULONGLONG stride = (static_cast<ULONGLONG>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    const ULONGLONG bytes = stride * height;
    return bytes <= 0x7FFFFFFF ? static_cast<size_t>(bytes) : 0;
}

// Finds the encoder whose extension list contains the path's extension, ignoring case. The clsid
// is written only on success.
bool FindEncoder(LPCSTR path, CLSID& clsid)
{
    CString extension = ::PathFindExtensionA(path);
    // An empty text would be found in any list and pick the first encoder.
    if (extension.IsEmpty())
        return false;
    extension.MakeUpper();
    const std::wstring wanted = DSGWide(extension);
    UINT count = 0, bytes = 0;
    if (Gdiplus::GetImageEncodersSize(&count, &bytes) != Gdiplus::Ok || bytes == 0)
        return false;
    // GDI+ needs more room than the count of records suggests, because the strings they point to
    // lie in the same block. The storage must therefore outlive their use.
    std::vector<BYTE> storage(bytes);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, bytes, codecs) != Gdiplus::Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        std::wstring extensions = codecs[i].FilenameExtension != nullptr ? codecs[i].FilenameExtension : L"";
        for (auto& c : extensions)
            c = static_cast<wchar_t>(towupper(c));
        if (extensions.find(wanted) != std::wstring::npos) {
            clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

}  // namespace

HRESULT DSGSaveSnapshotImage(const BYTE* dib, size_t size, LPCSTR path)
{
    if (dib == nullptr || path == nullptr || size < sizeof(BITMAPINFOHEADER))
        return E_INVALIDARG;
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(dib);
    // The header's own size tells where the pixels begin, so it is checked before it serves as an
    // offset.
    if (header->biSize >= sizeof(BITMAPINFOHEADER) && header->biSize <= size && DSGIsYuvPicture(*header)) {
        const size_t pixels = DSGYuvPictureBytes(*header);
        if (pixels == 0 || size - header->biSize < pixels)
            return E_INVALIDARG;
        const std::vector<BYTE> rgb = DSGYuvToRgb(*header, dib + header->biSize);
        // The converted picture starts again from the top and so passes the same checks as one
        // that arrived as RGB.
        return DSGSaveSnapshotImage(rgb.data(), rgb.size(), path);
    }
    // With BI_BITFIELDS three colour masks stand between the header and the pixels.
    const size_t masks = header->biCompression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
    const size_t pixels = PixelBytes(*header);
    // The order matters: each subtraction is reached only after the test that keeps it from going
    // below zero, where size_t would wrap to a huge value.
    if (header->biSize < sizeof(BITMAPINFOHEADER) || pixels == 0 || header->biSize > size ||
        size - header->biSize < masks || size - header->biSize - masks < pixels)
        return E_INVALIDARG;
    const BYTE* bits = dib + header->biSize + masks;

    KorScreenDc screen(::GetDC(nullptr));
    if (!screen)
        return E_FAIL;
    KorBitmap source(::CreateDIBitmap(screen.Get(), header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(dib),
                                      DIB_RGB_COLORS));
    if (!source)
        return E_FAIL;

    BITMAPINFO target = {};
    target.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    target.bmiHeader.biWidth = DSG_SNAPSHOT_WIDTH;
    target.bmiHeader.biHeight = DSG_SNAPSHOT_HEIGHT;
    target.bmiHeader.biPlanes = 1;
    // The target keeps the source's colour depth, and its positive height makes it bottom-up.
    target.bmiHeader.biBitCount = header->biBitCount;
    target.bmiHeader.biCompression = BI_RGB;
    void* targetBits = nullptr;
    KorBitmap image(::CreateDIBSection(screen.Get(), &target, DIB_RGB_COLORS, &targetBits, nullptr, 0));
    KorCreatedDc from(::CreateCompatibleDC(screen.Get()));
    KorCreatedDc to(::CreateCompatibleDC(screen.Get()));
    if (!image || !from || !to)
        return E_FAIL;
    {
        // The inner block ends both selections before GDI+ opens the image below, as a bitmap
        // handed to GDI+ must not be selected into a device context.
        Selection fromSelection(from.Get(), source.Get());
        Selection toSelection(to.Get(), image.Get());
        if (!fromSelection.Ok() || !toSelection.Ok())
            return E_FAIL;
        ::SetStretchBltMode(to.Get(), COLORONCOLOR);
        // The negation cannot overflow, since PixelBytes has already refused a height that large.
        // The whole source is stretched to the fixed size, whatever its proportions.
        const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        if (!::StretchBlt(to.Get(), 0, 0, DSG_SNAPSHOT_WIDTH, DSG_SNAPSHOT_HEIGHT, from.Get(), 0, 0, header->biWidth,
                          height, SRCCOPY))
            return E_FAIL;
    }

    CLSID encoder;
    if (!FindEncoder(path, encoder))
        return E_FAIL;
    Gdiplus::Bitmap picture(image.Get(), nullptr);
    if (picture.GetLastStatus() != Gdiplus::Ok)
        return E_FAIL;
    const std::wstring widePath = DSGWide(path);
    return picture.Save(widePath.c_str(), &encoder, nullptr) == Gdiplus::Ok ? S_OK : E_FAIL;
}

// A disc engine goes before a file engine. E_ACCESSDENIED means that there is no engine, E_POINTER
// that the engine has no renderer. With a null buffer the call serves to ask for the size.
HRESULT CDSGPlayerLogic::GetCurrentImage(LONG* size, LONG* buffer)
{
    IDSLibBaseVideoRenderer* video = nullptr;
    if (discEngine)
        video = discEngine->VideoRenderer();
    else if (fileEngine)
        video = fileEngine->VideoRenderer();
    else
        return E_ACCESSDENIED;
    if (video == nullptr)
        return E_POINTER;
    return video->GetCurrentImage(size, buffer);
}

HRESULT CDSGPlayerLogic::SaveSnapshot(CString path)
{
    // Outside the paused state nothing is written, and S_FALSE still passes as success in a
    // SUCCEEDED test.
    if (state != Paused)
        return S_FALSE;
    LONG size = 0;
    HRESULT hr = GetCurrentImage(&size, nullptr);
    const DSLibVideoStreamInfo* info = VideoInfo();
    if (hr == E_POINTER && info != nullptr && info->size != 0 && info->width > 0 && info->height != 0) {
        // Wine's renderers do not tell the size: room for the video's picture at 32 bits.
        const LONGLONG height = info->height < 0 ? -static_cast<LONGLONG>(info->height) : info->height;
        // For 640 by 480 this is 40 + 12 + 1,228,800 = 1,228,852 bytes. The sum is 64-bit and
        // limited to 64 MB before it is narrowed to LONG.
        const LONGLONG bytes = static_cast<LONGLONG>(sizeof(BITMAPINFOHEADER) + 3 * sizeof(DWORD)) +
                               info->width * height * 4;
        if (bytes > 0x4000000)
            return DSG_TRACE(E_OUTOFMEMORY);
        size = static_cast<LONG>(bytes);
        hr = S_OK;
    }
    DSG_RETURN_IF_FAILED(hr);
    if (size <= 0)
        return DSG_TRACE(E_FAIL);
    // The renderer takes a LONG pointer, so the byte count is rounded up to whole LONGs: 1,078
    // bytes become 270 elements.
    std::vector<LONG> buffer((static_cast<size_t>(size) + sizeof(LONG) - 1) / sizeof(LONG));
    DSG_RETURN_IF_FAILED(GetCurrentImage(&size, buffer.data()));
    // The second call can change size, so the count passed on never exceeds the buffer.
    const size_t bytes = std::min(static_cast<size_t>(size), buffer.size() * sizeof(LONG));
    DSG_RETURN_IF_FAILED(DSGSaveSnapshotImage(reinterpret_cast<const BYTE*>(buffer.data()), bytes, path));
    return S_OK;
}
