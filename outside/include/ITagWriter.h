// Tags (key and value texts such as "title" and "artist") for the file that
// a filter writes. Slot 3 after the three IUnknown methods.
#pragma once

#include <objbase.h>

// {6B82303A-B0C7-447E-820C-C82A7E34CE9E}
inline constexpr IID IID_ITagWriter = {0x6B82303A, 0xB0C7, 0x447E, {0x82, 0x0C, 0xC8, 0x2A, 0x7E, 0x34, 0xCE, 0x9E}};

struct ITagWriter : public IUnknown
{
    // 3: a tag in the program's narrow text; a key given again takes the new
    // value (keys compare without regard to case). Tags reach a file that
    // is begun after they were given.
    virtual HRESULT STDMETHODCALLTYPE AddTag(LPCSTR key, LPCSTR value) = 0;
};
