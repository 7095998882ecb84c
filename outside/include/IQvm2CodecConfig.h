// The configuration interface of the QVM2 codec family's encoder and decoder
// filters, as far as the library calls it. The meaning of the options and
// their data blocks belongs to the codecs.
#pragma once

#include <objbase.h>

// {4444BBA8-4D61-492B-B650-EE19B5E69801}
inline constexpr IID IID_IQvm2CodecConfig = {
    0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x01}};

// The size of the data block that the decoder options use.
inline constexpr int kQvm2DecoderOptionBlockSize = 48;

struct IQvm2CodecConfig : public IUnknown
{
    // Slot 3: writes an option from its data block; the last argument is 0.
    virtual HRESULT STDMETHODCALLTYPE SetOption(int option, void* data, int reserved) = 0;
};
