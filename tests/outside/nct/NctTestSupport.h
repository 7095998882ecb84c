// What the NCT control tests share: an apartment per test, sample arrays,
// a sink that records the events it gets, and a memory picture to draw in.
#pragma once

#include "NctAudio.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

class ComApartmentTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

// An interleaved sine of frames x channels 16-bit samples.
std::vector<short> SineSamples(int frames, int channels, double frequency, int sampleRate, double amplitude);
// A VARIANT holding the samples as the controls take them.
VARIANT SampleVariant(const std::vector<short>& samples);

struct RecordedEvent
{
    DISPID id;
    // In call order.
    std::vector<LONG> args;
};

// An event sink that answers the events interface and IDispatch.
class RecordingSink : public IDispatch
{
public:
    explicit RecordingSink(const IID& events) : m_events(events) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --m_refs; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

    const std::vector<RecordedEvent>& Events() const { return m_received; }
    ULONG References() const { return m_refs; }

private:
    IID m_events;
    ULONG m_refs = 1;
    std::vector<RecordedEvent> m_received;
};

// A 32-bit picture in memory with a DC to draw into.
class MemoryPicture
{
public:
    MemoryPicture(int width, int height);
    ~MemoryPicture();
    MemoryPicture(const MemoryPicture&) = delete;
    MemoryPicture& operator=(const MemoryPicture&) = delete;

    HDC Dc() const { return m_dc; }
    RECTL Bounds() const { return {0, 0, m_width, m_height}; }
    // Pixels that are not black.
    int LitPixels() const;
    // Lit pixels in the column range [left, right).
    int LitPixelsIn(int left, int right) const;

private:
    int m_width;
    int m_height;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    const DWORD* m_bits = nullptr;
};
