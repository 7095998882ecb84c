// The log of a graph owner: a locked list of lines. Only AddLine keeps a
// line; the formatting and dump operations format their text for the
// callers that use them and keep nothing.
#pragma once

#include "DShowCritSec.h"

#include <dshow.h>
#include <dvdmedia.h>

#include <string>
#include <vector>

class DSLibLog
{
public:
    DSLibLog() = default;
    virtual ~DSLibLog() = default;
    DSLibLog(const DSLibLog&) = delete;
    DSLibLog& operator=(const DSLibLog&) = delete;

    // Formats by printf rules and keeps nothing; the formatted length.
    int FormatMessage(LPCSTR format, ...);
    // Appends the text in the ANSI code page, at most 259 characters.
    void AddLine(LPCWSTR text);
    // Keeps nothing.
    void AddLineText(std::string text);
    // Formats the code with its description; keeps nothing.
    void AddHResult(HRESULT hr);

    size_t GetLineCount();
    // A copy of a line; false for an index outside the list.
    bool GetLine(size_t index, std::string& line);
    void Clear();

    // Each formats its lines and keeps nothing; E_POINTER for null.
    HRESULT DumpWaveFormat(const WAVEFORMATEX* format);
    HRESULT DumpBitmapInfoHeader(const BITMAPINFOHEADER* header);
    HRESULT DumpVideoInfoHeader(const VIDEOINFOHEADER* header);
    HRESULT DumpVideoInfoHeader2(const VIDEOINFOHEADER2* header);
    // The type's GUIDs and flags and its video, video-2 or wave format block,
    // read only within the block's stated size.
    HRESULT DumpMediaType(const AM_MEDIA_TYPE* type);
    // The connection type of a pin through DumpMediaType.
    HRESULT DumpPinConnection(IPin* pin);

    // The local time as "hh:mm:ss".
    static std::string GetTimeText();

private:
    CCritSec m_lock;
    std::vector<std::string> m_lines;
};
