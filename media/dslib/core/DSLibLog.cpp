/*
 * Keeps a locked list of narrow text lines and turns media types, format headers and error codes
 * into readable text. AddLine is what appends to the list; the reading and clearing operations
 * work on the same list under the same lock. The dumps nest: a pin's connection type goes to the
 * media type dump, which picks the format block and passes it to the video or wave dump, and both
 * video dumps end in the bitmap header dump. Their text goes through FormatMessage, which hands
 * back a length and no text.
 */
#include "DSLibLog.h"

#include "DShowMediaType.h"

#include <dvdmedia.h>

#include <cstdarg>
#include <cstdio>
#include <iterator>

namespace {

std::string GuidText(REFGUID guid)
{
    // A GUID in registry form takes 38 characters with its braces, 39 with the terminator, so 40
    // is enough for both buffers.
    wchar_t wide[40] = {};
    StringFromGUID2(guid, wide, std::size(wide));
    char narrow[40] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
}

std::string CompressionName(DWORD compression)
{
    switch (compression) {
    case BI_RGB:
        return "RGB";
    case BI_RLE8:
        return "RLE8";
    case BI_RLE4:
        return "RLE4";
    case BI_BITFIELDS:
        return "BITF";
    default:
        // A FOURCC holds its first character in the lowest byte, so on little-endian Windows the
        // bytes read in order: 0x32595559 gives "YUY2". The length 4 is passed because no
        // terminator follows the value.
        return std::string(reinterpret_cast<const char*>(&compression), 4);
    }
}

void DumpRect(DSLibLog& log, LPCSTR name, const RECT& rect)
{
    log.FormatMessage("%s: [%ld, %ld, %ld, %ld]", name, rect.left, rect.top, rect.right, rect.bottom);
}

// The fields that both video headers share.
template <class Header>
void DumpVideoFields(DSLibLog& log, const Header& header)
{
    DumpRect(log, "rcSource", header.rcSource);
    DumpRect(log, "rcTarget", header.rcTarget);
    log.FormatMessage("dwBitRate: [%lu]", header.dwBitRate);
    log.FormatMessage("AvgTimePerFrame: [%lld]", static_cast<long long>(header.AvgTimePerFrame));
}

}  // namespace

int DSLibLog::FormatMessage(LPCSTR format, ...)
{
    if (!format)
        return 0;
    char text[1024];
    va_list args;
    va_start(args, format);
    // The result is the length of the whole text even when the buffer cuts it, so it can exceed
    // the 1023 characters that fit; it is negative when formatting fails.
    const int length = vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    return length;
}

void DSLibLog::AddLine(LPCWSTR text)
{
    if (!text)
        return;
    // With no buffer the call only measures, and the size includes the terminator: "abc" gives 4,
    // and the line is later shortened to 3.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return;
    std::string line(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, &line[0], size, nullptr, nullptr);
    line.resize(static_cast<size_t>(size) - 1);
    // At most 259 characters, not cutting a double-byte character in two.
    size_t cut = 0;
    // Walks by whole characters: with 258 bytes taken, a lead byte would make 260, more than 259,
    // so the line ends at 258.
    while (cut < line.size()) {
        const size_t step = IsDBCSLeadByte(static_cast<BYTE>(line[cut])) ? 2 : 1;
        if (cut + step > MAX_PATH - 1)
            break;
        cut += step;
    }
    line.resize(cut);
    // The text is converted before this point, so the lock is held only for the append.
    CAutoLock lock(m_lock);
    m_lines.push_back(std::move(line));
}

void DSLibLog::AddLineText(std::string)
{
}

void DSLibLog::AddHResult(HRESULT hr)
{
    char description[160] = {};
    // The size passed is one short, so the zeroed last byte stays a terminator. A result of 0
    // means that the system has no text for the code, and the number itself is shown instead.
    if (AMGetErrorTextA(hr, description, sizeof(description) - 1) == 0)
        snprintf(description, sizeof(description), "Unknown Error: 0x%2lx", static_cast<unsigned long>(hr));
    FormatMessage("Error[0x%lx], desc.[%s].", static_cast<unsigned long>(hr), description);
}

size_t DSLibLog::GetLineCount()
{
    CAutoLock lock(m_lock);
    return m_lines.size();
}

bool DSLibLog::GetLine(size_t index, std::string& line)
{
    CAutoLock lock(m_lock);
    // The index is unsigned, so a negative value converted by a caller becomes huge and is refused
    // here as well.
    if (index >= m_lines.size())
        return false;
    line = m_lines[index];
    return true;
}

void DSLibLog::Clear()
{
    CAutoLock lock(m_lock);
    m_lines.clear();
}

HRESULT DSLibLog::DumpWaveFormat(const WAVEFORMATEX* format)
{
    if (!format)
        return E_POINTER;
    FormatMessage("wFormatTag: [0x%04x]", format->wFormatTag);
    FormatMessage("nChannels: [%u]", format->nChannels);
    FormatMessage("nSamplesPerSec: [%lu]", format->nSamplesPerSec);
    FormatMessage("nAvgBytesPerSec: [%lu]", format->nAvgBytesPerSec);
    FormatMessage("nBlockAlign: [%u]", format->nBlockAlign);
    FormatMessage("wBitsPerSample: [%u]", format->wBitsPerSample);
    FormatMessage("cbSize: [%u]", format->cbSize);
    return S_OK;
}

HRESULT DSLibLog::DumpBitmapInfoHeader(const BITMAPINFOHEADER* header)
{
    if (!header)
        return E_POINTER;
    FormatMessage("biSize: [%lu]", header->biSize);
    FormatMessage("biWidth: [%ld]", header->biWidth);
    FormatMessage("biHeight: [%ld]", header->biHeight);
    FormatMessage("biPlanes: [%u]", header->biPlanes);
    FormatMessage("biBitCount: [%u]", header->biBitCount);
    // The temporary string lives until the end of the full statement, so its pointer is still
    // valid while the line is formatted.
    FormatMessage("biCompression: [%s]", CompressionName(header->biCompression).c_str());
    FormatMessage("biSizeImage: [%lu]", header->biSizeImage);
    return S_OK;
}

HRESULT DSLibLog::DumpVideoInfoHeader(const VIDEOINFOHEADER* header)
{
    if (!header)
        return E_POINTER;
    DumpVideoFields(*this, *header);
    return DumpBitmapInfoHeader(&header->bmiHeader);
}

HRESULT DSLibLog::DumpVideoInfoHeader2(const VIDEOINFOHEADER2* header)
{
    if (!header)
        return E_POINTER;
    DumpVideoFields(*this, *header);
    FormatMessage("dwInterlaceFlags: [0x%lx]", header->dwInterlaceFlags);
    FormatMessage("dwPictAspectRatio: [%lu:%lu]", header->dwPictAspectRatioX, header->dwPictAspectRatioY);
    return DumpBitmapInfoHeader(&header->bmiHeader);
}

HRESULT DSLibLog::DumpMediaType(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return E_POINTER;
    // Held over the whole dump; the nested dump operations and FormatMessage do not take the lock
    // themselves.
    CAutoLock lock(m_lock);
    FormatMessage("");
    FormatMessage("Majortype: [%s]", GuidText(type->majortype).c_str());
    FormatMessage("Subtype: [%s]", GuidText(type->subtype).c_str());
    FormatMessage("bFixedSizeSamples: [%d]", type->bFixedSizeSamples);
    FormatMessage("bTemporalCompression: [%d]", type->bTemporalCompression);
    FormatMessage("lSampleSize: [%lu]", type->lSampleSize);
    FormatMessage("Formattype: [%s]", GuidText(type->formattype).c_str());
    // Each block is copied within its stated size into a whole record first.
    VIDEOINFOHEADER video;
    VIDEOINFOHEADER2 video2;
    WAVEFORMATEX wave;
    // The format type selects at most one block. A type with another format still gives S_OK after
    // its general fields.
    if (CopyFormatPrefix(*type, FORMAT_VideoInfo, video))
        return DumpVideoInfoHeader(&video);
    if (CopyFormatPrefix(*type, FORMAT_VideoInfo2, video2))
        return DumpVideoInfoHeader2(&video2);
    if (CopyFormatPrefix(*type, FORMAT_WaveFormatEx, wave))
        return DumpWaveFormat(&wave);
    return S_OK;
}

HRESULT DSLibLog::DumpPinConnection(IPin* pin)
{
    if (!pin)
        return E_POINTER;
    CMediaType type;
    // A pin that is not connected has no connection type; the failure goes to the caller unchanged
    // and nothing is dumped.
    const HRESULT hr = pin->ConnectionMediaType(&type);
    if (FAILED(hr))
        return hr;
    return DumpMediaType(&type);
}

std::string DSLibLog::GetTimeText()
{
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    snprintf(text, sizeof(text), "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}
