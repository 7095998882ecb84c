/*
 * Builds the inputs of the control tests and captures their outputs. Sine samples are made and
 * wrapped in a VARIANT for the controls, fired events are stored as lists of LONGs, and a bitmap
 * gives the controls a surface whose pixels can be counted afterwards.
 */
#include "NctTestSupport.h"

#include "SampleArray.h"

#include <cmath>

std::vector<short> SineSamples(int frames, int channels, double frequency, int sampleRate, double amplitude)
{
    std::vector<short> samples;
    for (int i = 0; i < frames; ++i) {
        // The amplitude is a fraction of full scale: 0.8 peaks at 26213 and 1.0 at 32767, the
        // largest short. Every channel of a frame gets the same value.
        const double value = amplitude * 32767 * std::sin(2 * 3.14159265358979 * frequency * i / sampleRate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<short>(value));
    }
    return samples;
}

// The caller frees the result with VariantClear.
VARIANT SampleVariant(const std::vector<short>& samples)
{
    VARIANT v;
    SamplesToVariant(samples.data(), samples.size(), &v);
    return v;
}

// The events interface is answered with the IDispatch pointer, since events arrive through Invoke.
// The count never deletes the sink, so its creator owns it.
HRESULT STDMETHODCALLTYPE RecordingSink::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == m_events) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE RecordingSink::GetTypeInfoCount(UINT* count)
{
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE RecordingSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                                UINT*)
{
    RecordedEvent event{id, {}};
    // DISPPARAMS holds the arguments last first, so counting down restores call order; with no
    // arguments the loop does not run.
    for (UINT i = params->cArgs; i-- > 0;) {
        VARIANT value;
        VariantInit(&value);
        VariantChangeType(&value, &params->rgvarg[i], 0, VT_I4);
        event.args.push_back(V_I4(&value));
    }
    m_received.push_back(event);
    return S_OK;
}

MemoryPicture::MemoryPicture(int width, int height) : m_width(width), m_height(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first, so pixel (x, y) lies at y * width + x; rows of
    // 32-bit pixels need no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    m_dc = CreateCompatibleDC(nullptr);
    m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_bits = static_cast<const DWORD*>(bits);
    m_previous = SelectObject(m_dc, m_bitmap);
    // Anything but black, so that a control that draws nothing shows.
    const RECT all{0, 0, width, height};
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    FillRect(m_dc, &all, grey);
    DeleteObject(grey);
}

MemoryPicture::~MemoryPicture()
{
    // A bitmap must not be deleted while it is selected into a DC, so the earlier one goes back
    // first.
    SelectObject(m_dc, m_previous);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
}

int MemoryPicture::LitPixels() const
{
    return LitPixelsIn(0, m_width);
}

int MemoryPicture::LitPixelsIn(int left, int right) const
{
    // GDI may still hold drawing calls in a batch; they must reach the bitmap before its bits are
    // read directly.
    GdiFlush();
    int lit = 0;
    for (int y = 0; y < m_height; ++y) {
        for (int x = left; x < right; ++x)
            lit += (m_bits[y * m_width + x] & 0xFFFFFF) != 0 ? 1 : 0;
    }
    return lit;
}
