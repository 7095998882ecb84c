/*
 * Drives CDSLibAudioFormatSelector with scripted filters in a filter graph: a test hands it a pin,
 * refreshes the format list, then reads or selects formats by index. The list holds only the wave
 * formats of an output pin, so its indexes are not those of the pin's media types. Selecting a
 * format connects the pin again, which is why the selection tests need a peer on the other side.
 * Failed calls are followed by a look at the selected index, which shows what state the selector
 * was left in.
 */
#include "FakeAudioEncoders.h"
#include "ScriptedFilter.h"

#include "DSLibAudioFormatSelector.h"
#include "DSLibGraph.h"

#include <gtest/gtest.h>
#include <mmreg.h>

#include <vector>

namespace {

// A compressor with an input and an output pin in the graph; the output
// offers two wave formats and a type without a format block.
class DSLibAudioFormatSelectorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The selector was built together with the fixture, so the result of its constructor can
        // be checked only here.
        ASSERT_EQ(S_OK, created);
        compressor = MakeScriptedFilter(&scripted);
        scripted->AddInputPin();
        // The second type has no format block and is left out of the selector's list: 48000 Hz
        // stereo is the pin's third type but has index 1 there.
        scripted->AddOutputPin({MakeWaveType(WAVE_FORMAT_PCM, 1, 11025), MakeType(MEDIATYPE_Audio, MEDIASUBTYPE_PCM),
                                MakeWaveType(WAVE_FORMAT_PCM, 2, 48000)});
        ASSERT_EQ(S_OK, graph.GraphBuilder()->AddFilter(compressor.Get(), L"Compressor"));
        // Pins are numbered in the order they were added: 0 is the input, 1 the output.
        output = scripted->GetPin(1);
    }

    // Connects the compressor's output to a sink that takes any type.
    void ConnectSink()
    {
        CScriptedFilter* sinkFilter = nullptr;
        sink = MakeScriptedFilter(&sinkFilter);
        sinkFilter->AddInputPin();
        ASSERT_EQ(S_OK, graph.GraphBuilder()->AddFilter(sink.Get(), L"Sink"));
        sinkInput = sinkFilter->GetPin(0);
        ASSERT_EQ(S_OK, graph.GraphBuilder()->Connect(output.Get(), sinkInput.Get()));
    }

    LONG Selected()
    {
        // Neither an index nor the -1 that stands for no selection, so a getter that writes
        // nothing is noticed.
        LONG index = -2;
        EXPECT_EQ(S_OK, selector.GetSelectedFormat(&index));
        return index;
    }

    // The order of these members matters: the selector's initializer uses the graph and the result
    // variable, so both must be constructed before it. If the result came later, its own
    // initializer would overwrite what the selector's constructor had stored.
    CDSLibGraph graph;
    HRESULT created = E_UNEXPECTED;
    CDSLibAudioFormatSelector selector{&created, &graph};
    // Does not own the filter; it is valid as long as the ComPtr below or the graph holds it.
    CScriptedFilter* scripted = nullptr;
    ComPtr<IBaseFilter> compressor;
    ComPtr<IPin> output;
    ComPtr<IBaseFilter> sink;
    ComPtr<IPin> sinkInput;
};

}  // namespace

TEST(DSLibAudioFormatSelector, NeedsAGraph)
{
    HRESULT created = S_OK;
    CDSLibAudioFormatSelector selector(&created, nullptr);
    EXPECT_EQ(E_FAIL, created);
}

TEST_F(DSLibAudioFormatSelectorTest, ListsTheWaveFormatsOfAnOutputPin)
{
    ASSERT_EQ(S_OK, selector.SetPin(output.Get()));
    // Setting a pin selects index 0 at once, even before the list is refreshed.
    EXPECT_EQ(0, Selected());
    // S_FALSE is a success here: the list is filled, as the count below shows.
    EXPECT_EQ(S_FALSE, selector.RefreshFormatList());
    LONG count = 0;
    ASSERT_EQ(S_OK, selector.GetFormatCount(&count));
    ASSERT_EQ(2, count);
    WAVEFORMATEX format = {};
    ASSERT_EQ(S_OK, selector.GetFormat(1, &format));
    EXPECT_EQ(48000u, format.nSamplesPerSec);
    EXPECT_EQ(2, format.nChannels);

    // One past the end, the value for no selection, and the lowest LONG there is.
    for (LONG index : {2L, -1L, LONG_MIN}) {
        EXPECT_EQ(E_FAIL, selector.GetFormat(index, &format)) << index;
        EXPECT_EQ(E_FAIL, selector.SelectFormat(index)) << index;
    }
    EXPECT_EQ(E_POINTER, selector.GetFormat(0, nullptr));
    EXPECT_EQ(E_POINTER, selector.GetFormatCount(nullptr));
    EXPECT_EQ(E_POINTER, selector.GetSelectedFormat(nullptr));
}

TEST_F(DSLibAudioFormatSelectorTest, TakesTheOutputPinConnectedToAnInputPin)
{
    ConnectSink();
    // The sink's pin was given no types of its own, so two formats can only come from the output
    // pin at the other end of the connection.
    ASSERT_EQ(S_OK, selector.SetPin(sinkInput.Get()));
    EXPECT_EQ(S_FALSE, selector.RefreshFormatList());
    LONG count = 0;
    EXPECT_EQ(S_OK, selector.GetFormatCount(&count));
    EXPECT_EQ(2, count) << "the formats of the compressor's output";
}

TEST_F(DSLibAudioFormatSelectorTest, KeepsNoPinAfterAnUnconnectedInputPinOrNull)
{
    ASSERT_EQ(S_OK, selector.SetPin(output.Get()));
    ASSERT_EQ(S_FALSE, selector.RefreshFormatList());

    ComPtr<IPin> input(scripted->GetPin(0));
    // The failed call also drops the pin set before; the calls that follow find no pin and no
    // selection.
    EXPECT_EQ(VFW_E_NOT_CONNECTED, selector.SetPin(input.Get()));
    EXPECT_EQ(-1, Selected());
    LONG count = 0;
    EXPECT_EQ(E_INVALIDARG, selector.GetFormatCount(&count));
    EXPECT_EQ(E_INVALIDARG, selector.RefreshFormatList());
    EXPECT_EQ(E_INVALIDARG, selector.SelectFormat(0));
    WAVEFORMATEX format;
    // Without a pin, this call and the query below answer E_POINTER, while the list calls above
    // answer E_INVALIDARG.
    EXPECT_EQ(E_POINTER, selector.GetFormat(0, &format));
    void* config = nullptr;
    EXPECT_EQ(E_POINTER, selector.NonDelegatingQueryInterface(IID_DSLibAudioStreamConfigRequest, &config));

    // Sets a pin again so that the null passed next has something to clear.
    ASSERT_EQ(S_OK, selector.SetPin(output.Get()));
    EXPECT_EQ(E_POINTER, selector.SetPin(nullptr));
    EXPECT_EQ(E_INVALIDARG, selector.GetFormatCount(&count));
}

TEST_F(DSLibAudioFormatSelectorTest, SelectsAFormatByConnectingThePinAgain)
{
    ConnectSink();
    ASSERT_EQ(S_OK, selector.SetPin(output.Get()));
    ASSERT_EQ(S_FALSE, selector.RefreshFormatList());

    // S_FALSE again means success: the index has moved and the pin is connected to the same sink
    // as before.
    EXPECT_EQ(S_FALSE, selector.SelectFormat(1));
    EXPECT_EQ(1, Selected());
    ComPtr<IPin> peer;
    EXPECT_EQ(S_OK, output->ConnectedTo(peer.Put()));
    EXPECT_EQ(sinkInput.Get(), peer.Get());

    // The pin no longer offers the first format.
    scripted->SetOutputTypes(1, {MakeWaveType(WAVE_FORMAT_PCM, 2, 48000)});
    // A failed selection leaves the index at the last format that was selected.
    EXPECT_EQ(E_FAIL, selector.SelectFormat(0));
    EXPECT_EQ(1, Selected());
}

TEST_F(DSLibAudioFormatSelectorTest, ReportsAReconnectionThatFails)
{
    ASSERT_EQ(S_OK, selector.SetPin(output.Get()));
    ASSERT_EQ(S_FALSE, selector.RefreshFormatList());
    EXPECT_EQ(VFW_E_NOT_CONNECTED, selector.SelectFormat(1)) << "nothing to connect again";
    EXPECT_EQ(0, Selected());

    // A peer that refuses every type once it was disconnected.
    CPickySink* picky = new CPickySink;
    ComPtr<IBaseFilter> pickyFilter(static_cast<IBaseFilter*>(picky));
    ASSERT_EQ(S_OK, graph.GraphBuilder()->AddFilter(pickyFilter.Get(), L"Picky"));
    // ConnectDirect puts no other filter in between, and the null type leaves the choice of format
    // to the two pins.
    ASSERT_EQ(S_OK, graph.GraphBuilder()->ConnectDirect(output.Get(), picky->GetPin(0), nullptr));
    // Switched on only after the first connection was made, so that just the reconnection inside
    // SelectFormat fails.
    picky->refuse = true;
    const HRESULT hr = selector.SelectFormat(1);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_EQ(0, Selected());
}
