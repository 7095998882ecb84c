// The text tags of the audio file source: the splitter's, else the source's
// own texts, which a Windows Media file's header fills.
#include "DSLibAudioFileSource.h"

#include <wmsdkidl.h>

#include <iterator>

namespace {

// {96406BDA-2B2B-11D3-B36B-00C04F6108FF}
constexpr IID kIidWmHeaderInfo = {0x96406BDA, 0x2B2B, 0x11D3, {0xB3, 0x6B, 0x00, 0xC0, 0x4F, 0x61, 0x08, 0xFF}};
// The most bytes read of one attribute, terminator included.
constexpr WORD kAttributeBytes = 2046;

}  // namespace

// Called by Open once the chain is complete. A reader without the header interface, or an
// attribute that is missing or not a string, just leaves its text empty, so tags never make an
// open fail.
void CDSLibAudioFileSource::ReadWindowsMediaTags(IBaseFilter* reader)
{
    ComPtr<IWMHeaderInfo> header;
    if (FAILED(reader->QueryInterface(kIidWmHeaderInfo, header.PutVoid())))
        return;
    for (std::wstring& text : m_ownTexts)
        text.clear();
    struct
    {
        LPCWSTR name;
        OwnText text;
    } const attributes[] = {
        {L"Title", kTitle},   {L"Author", kAuthorName},   {L"Description", kDescription},
        {L"Rating", kRating}, {L"Copyright", kCopyright}, {L"BannerImageURL", kMoreInfoBannerUrl},
    };
    for (const auto& attribute : attributes) {
        // 2046 bytes make room for 1023 wide characters. The buffer, stream number and length are
        // set afresh for each attribute because GetAttributeByName writes to them; stream 0 asks
        // for attributes of the whole file.
        WCHAR value[kAttributeBytes / sizeof(WCHAR)] = {};
        WORD stream = 0;
        WORD length = kAttributeBytes;
        WMT_ATTR_DATATYPE type = WMT_TYPE_DWORD;
        if (SUCCEEDED(
                header->GetAttributeByName(&stream, attribute.name, &type, reinterpret_cast<BYTE*>(value), &length)) &&
            type == WMT_TYPE_STRING) {
            // Ends the text at index 1022 at the latest, so the assignment below can't read past
            // the buffer.
            value[std::size(value) - 1] = L'\0';
            m_ownTexts[attribute.text] = value;
        }
    }
}

// Windows Media chains have no splitter interface, so they get here with E_NOTIMPL and use the own
// text. For wave and MPEG files the own texts are empty after Open, and the caller gets an empty
// string with S_OK. The caller frees the BSTR.
HRESULT CDSLibAudioFileSource::TextOrOwn(HRESULT (STDMETHODCALLTYPE IAMMediaContent::*getter)(BSTR*), OwnText own,
                                         BSTR* text)
{
    CAutoLock lock(m_sourceLock);
    const HRESULT hr = MediaContentText(getter, text);
    if (SUCCEEDED(hr))
        return hr;
    if (!text)
        return E_NOTIMPL;
    *text = SysAllocString(m_ownTexts[own].c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
}

// The name serves twice, as this class's method and as the IAMMediaContent getter tried first.
#define TEXT_OR_OWN(name, own)                                                                                         \
    HRESULT STDMETHODCALLTYPE CDSLibAudioFileSource::name(BSTR* text)                                                  \
    {                                                                                                                  \
        return TextOrOwn(&IAMMediaContent::name, own, text);                                                           \
    }

TEXT_OR_OWN(get_AuthorName, kAuthorName)
TEXT_OR_OWN(get_Title, kTitle)
TEXT_OR_OWN(get_Rating, kRating)
TEXT_OR_OWN(get_Description, kDescription)
TEXT_OR_OWN(get_Copyright, kCopyright)
TEXT_OR_OWN(get_BaseURL, kBaseUrl)
TEXT_OR_OWN(get_LogoURL, kLogoUrl)
TEXT_OR_OWN(get_LogoIconURL, kLogoIconUrl)
TEXT_OR_OWN(get_WatermarkURL, kWatermarkUrl)
TEXT_OR_OWN(get_MoreInfoURL, kMoreInfoUrl)
TEXT_OR_OWN(get_MoreInfoBannerImage, kMoreInfoBannerImage)
TEXT_OR_OWN(get_MoreInfoBannerURL, kMoreInfoBannerUrl)
TEXT_OR_OWN(get_MoreInfoText, kMoreInfoText)

#undef TEXT_OR_OWN
