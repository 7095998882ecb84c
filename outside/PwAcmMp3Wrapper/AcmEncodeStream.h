// A conversion stream of the ACM from PCM into a compressed format, through
// whichever driver of the process takes the pair, with one prepared header.
#pragma once

#include <windows.h>
#include <mmreg.h>
#include <msacm.h>

#include <string>
#include <vector>

class CAcmEncodeStream
{
public:
    CAcmEncodeStream() = default;
    ~CAcmEncodeStream() { Close(); }
    CAcmEncodeStream(const CAcmEncodeStream&) = delete;
    CAcmEncodeStream& operator=(const CAcmEncodeStream&) = delete;

    // Opens the stream for conversions of at most pieceBytes of PCM each;
    // a stream open before is closed first.
    HRESULT Open(const WAVEFORMATEX& pcm, const WAVEFORMATEX& target, DWORD pieceBytes);
    void Close();
    // The most bytes that one conversion gives.
    DWORD OutputSize() const { return static_cast<DWORD>(m_target.size()); }

    // Converts up to pieceBytes with the ACM_STREAMCONVERTF_* flags: used
    // receives the bytes taken, what comes out is appended.
    HRESULT Convert(const BYTE* data, DWORD size, DWORD flags, DWORD& used, std::string& output);

private:
    HACMSTREAM m_stream = nullptr;
    bool m_prepared = false;
    ACMSTREAMHEADER m_header = {};
    std::vector<BYTE> m_source;
    std::vector<BYTE> m_target;
};
