#include "AudioFileWriter.h"

#include "EncodedFile.h"

#include <cwctype>

bool AudioFileKindOf(const std::wstring& path, AudioFileKind& kind)
{
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || path.find_first_of(L"\\/", dot) != std::wstring::npos)
        return false;
    std::wstring extension = path.substr(dot);
    for (wchar_t& c : extension)
        c = static_cast<wchar_t>(std::towlower(c));
    if (extension == L".wav")
        kind = AudioFileKind::Wave;
    else if (extension == L".mp3")
        kind = AudioFileKind::Mp3;
    else if (extension == L".ogg")
        kind = AudioFileKind::Ogg;
    else if (extension == L".wma")
        kind = AudioFileKind::Wma;
    else
        return false;
    return true;
}

HRESULT WriteAudioFile(const std::wstring& path, const PcmClip& clip, AudioFileKind kind,
                       const ProgressCallback& progress)
{
    if (clip.channels < 1 || clip.channels > 2 || !clip.sampleRate)
        return E_INVALIDARG;
    CPartFile file;
    HRESULT hr = file.Create(path);
    if (FAILED(hr))
        return hr;
    switch (kind) {
    case AudioFileKind::Wave: hr = WriteWaveFile(file, clip, progress); break;
    case AudioFileKind::Mp3: hr = WriteMp3File(file, clip, progress); break;
    case AudioFileKind::Ogg: hr = WriteOggFile(file, clip, progress); break;
    case AudioFileKind::Wma: hr = WriteWmaFile(file, clip, progress); break;
    }
    if (FAILED(hr))
        return hr;
    hr = file.Commit();
    if (SUCCEEDED(hr) && progress)
        progress(100);
    return hr;
}
