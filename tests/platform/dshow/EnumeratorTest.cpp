/*
 * Checks the pin and media type enumerators of the test filters against the COM rules for Next,
 * Skip, Reset and Clone. The renderer has one pin and the source's output pin offers one type, so
 * a second request already meets the end. What Next returns belongs to the caller, who releases
 * the pins and frees the media types.
 */
#include "support/DShowTestGraph.h"

#include "TestFilters.h"

#include <iterator>

TEST(Enumerators, PinEnumeratorStepsSkipsAndClones)
{
    ComPtr<IBaseFilter> renderer = MakeFilter<CCountingRenderer>(nullptr);
    ComPtr<IEnumPins> pins;
    ASSERT_HRESULT_SUCCEEDED(renderer->EnumPins(pins.Put()));

    IPin* got[2] = {};
    ULONG fetched = 9;
    EXPECT_EQ(S_FALSE, pins->Next(std::size(got), got, &fetched));
    EXPECT_EQ(1u, fetched);
    ASSERT_TRUE(got[0] != nullptr);
    got[0]->Release();
    // Without a place for the count only a request for one item is allowed, as the caller could
    // not learn how many came.
    EXPECT_EQ(E_INVALIDARG, pins->Next(std::size(got), got, nullptr));

    ASSERT_HRESULT_SUCCEEDED(pins->Reset());
    ComPtr<IEnumPins> clone;
    // The clone is taken at the start, before the original skips to the end, so it can still
    // deliver the pin.
    ASSERT_HRESULT_SUCCEEDED(pins->Clone(clone.Put()));
    EXPECT_EQ(S_OK, pins->Skip(1));
    EXPECT_EQ(S_FALSE, pins->Skip(1));
    ComPtr<IPin> pin;
    EXPECT_EQ(S_OK, clone->Next(1, pin.Put(), nullptr)) << "a clone keeps its own position";
}

TEST(Enumerators, MediaTypeEnumeratorHandsOutDeepCopies)
{
    ComPtr<IBaseFilter> source = MakeFilter<CCountingSource>(nullptr, 1);
    ComPtr<IPin> output = testsupport::PinOf(source.Get(), PINDIR_OUTPUT);
    ComPtr<IEnumMediaTypes> types;
    ASSERT_HRESULT_SUCCEEDED(output->EnumMediaTypes(types.Put()));

    AM_MEDIA_TYPE* first = nullptr;
    ASSERT_EQ(S_OK, types->Next(1, &first, nullptr));
    ASSERT_HRESULT_SUCCEEDED(types->Reset());
    AM_MEDIA_TYPE* second = nullptr;
    ASSERT_EQ(S_OK, types->Next(1, &second, nullptr));
    EXPECT_NE(first->pbFormat, second->pbFormat);
    ASSERT_EQ(first->cbFormat, second->cbFormat);
    EXPECT_EQ(0, memcmp(first->pbFormat, second->pbFormat, first->cbFormat));
    DeleteMediaType(first);
    DeleteMediaType(second);
    AM_MEDIA_TYPE* none = nullptr;
    EXPECT_EQ(S_FALSE, types->Next(1, &none, nullptr));
}
