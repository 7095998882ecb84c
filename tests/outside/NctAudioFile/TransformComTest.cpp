/*
 * Calls the reverb through COM on samples held in VARIANTs, and checks that the echo of one block
 * carries into the next and that a new array layout drops it. Each test enters its COM apartment
 * before it makes the transform, and leaves it after the transform is released. A sink on the
 * test's stack counts the end events.
 */
#include "NctObjects.h"
#include "ToneSamples.h"

#include <gtest/gtest.h>

using namespace nctfiletest;

namespace {

constexpr long kRate = 44100;

// Counts the events that reach it.
class CountingSink : public IDispatch
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        // The events interface is answered with the plain IDispatch, since events arrive through
        // Invoke.
        if (riid == IID_IUnknown || riid == IID_IDispatch || riid == DIID__IAudioTransform2Events) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The sink lives on the stack, so references are not counted and Release must not delete it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        // Other events are accepted as well, but not counted.
        if (id == DISPID_NCT_TRANSFORM_ENDTRANSFORM)
            ++ends;
        return S_OK;
    }

    int ends = 0;
};

// The conversion's reverb on one block.
HRESULT ConversionReverb(IAudioTransform2& transform, Variant& block)
{
    // The & is Variant's own operator and gives the VARIANT inside. The transform changes the
    // samples in place, so the caller reads the result from the same block.
    return transform.Reverb(&block, 400, 30, 10, 50, 2500, 0);
}

}  // namespace

TEST(NctTransformCom, ReverbSoundsOnIntoTheSilentBlockAfterTheToneAndEndsEachCall)
{
    // Declared first so that it is destroyed last, after the COM pointers below have released
    // their objects.
    ComApartment apartment;
    ComPtr<IAudioTransform2> transform = CreateNct<IAudioTransform2>(CLSID_AudioTransform2);
    // CreateNct drops the HRESULT, so an empty pointer is the only sign of a failed creation.
    ASSERT_TRUE(transform);
    CountingSink sink;
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(transform->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(container.Put())),
              S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(DIID__IAudioTransform2Events, point.Put()), S_OK);
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);

    transform->put_ArrayChannels(2);
    transform->put_ArrayFrequency(kRate);
    transform->put_SmoothTime(0);
    const std::vector<int16_t> dry = Tone(1.0, 1000, kRate, 2);
    Variant tone(dry), silence(std::vector<int16_t>(dry.size(), 0));
    ASSERT_EQ(ConversionReverb(*transform.Get(), tone), S_OK);
    ASSERT_EQ(ConversionReverb(*transform.Get(), silence), S_OK);

    EXPECT_NE(tone.Samples(), dry);
    // This block went in as zeros, so whatever it holds now came from the tone in the call before.
    EXPECT_GT(MeanSquare(silence.Samples()), MeanSquare(dry) * 1e-4);
    EXPECT_EQ(sink.ends, 2);
    // The sink is destroyed before the transform, so it has to be disconnected while it still
    // exists.
    point->Unadvise(cookie);
}

TEST(NctTransformCom, ANewArrayLayoutForgetsTheLastFilesTail)
{
    ComApartment apartment;
    ComPtr<IAudioTransform2> transform = CreateNct<IAudioTransform2>(CLSID_AudioTransform2);
    ASSERT_TRUE(transform);
    transform->put_ArrayChannels(2);
    transform->put_ArrayFrequency(kRate);
    Variant tone(Tone(1.0, 1000, kRate, 2));
    ConversionReverb(*transform.Get(), tone);
    // Only the channel count changes, and that alone must drop the tail. The silence below is then
    // one second of mono.
    transform->put_ArrayChannels(1);
    Variant silence(std::vector<int16_t>(kRate, 0));
    ASSERT_EQ(ConversionReverb(*transform.Get(), silence), S_OK);
    EXPECT_EQ(MeanSquare(silence.Samples()), 0.0);
}
