/*
 * Exercises the wave writer without running a graph: how it turns a requested path into the stored
 * name, which interfaces it answers, and how it behaves with and without a graph. Each test builds
 * its own graph and writer, and the constructor reports through the result pointer, so a writer
 * object exists even when that result is a failure.
 */
#include "DSLibGraph.h"
#include "DSLibWaveWriter.h"

#include <gtest/gtest.h>

#include <string>

TEST(DSLibWaveWriter, KeepsTheOutputNameWithTheWaveExtension)
{
    CDSLibGraph graph;
    HRESULT created = E_UNEXPECTED;
    CDSLibWaveWriter writer(&created, &graph, nullptr, &graph.Log());
    ASSERT_EQ(S_OK, created);

    struct Case
    {
        const wchar_t* path;
        const wchar_t* stored;
    };
    // The extension after the last dot is replaced, so Title.1.ogg becomes Title.1.wav and the dot
    // in the folder a.b is left alone. Without an extension one is appended, and .WAV is rewritten
    // in lower case.
    const Case cases[] = {
        {L"C:\\Music\\Title.mp3", L"C:\\Music\\Title.wav"},
        {L"C:\\Music\\Title", L"C:\\Music\\Title.wav"},
        {L"Z:\\a.b\\Title.1.ogg", L"Z:\\a.b\\Title.1.wav"},
        {L"Title.WAV", L"Title.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(S_OK, writer.SetOutputFile(c.path, 3)) << c.path;
        EXPECT_STREQ(c.stored, writer.GetStoredPath());
        EXPECT_EQ(3, writer.GetStoredFlag());
    }
    EXPECT_EQ(E_POINTER, writer.SetOutputFile(nullptr, 1));
    EXPECT_STREQ(L"Title.wav", writer.GetStoredPath());

    // A name that leaves no room for the extension is refused, not cut.
    const std::wstring full = L"C:\\" + std::wstring(MAX_PATH - 6, L'n');
    EXPECT_EQ(E_FAIL, writer.SetOutputFile(full.c_str(), 1));
}

TEST(DSLibWaveWriter, AnswersTheSelectorsOfItsCodec)
{
    CDSLibGraph graph;
    HRESULT created = E_UNEXPECTED;
    CDSLibWaveWriter writer(&created, &graph, nullptr, &graph.Log());

    ComPtr<IDSLibAudioCodecSelector> codecs;
    ASSERT_EQ(S_OK, writer.NonDelegatingQueryInterface(IID_IDSLibAudioCodecSelector, codecs.PutVoid()));
    LONG count = 0;
    EXPECT_EQ(S_OK, codecs->GetCodecCount(&count));
    EXPECT_GE(count, 3);
    ComPtr<IDSLibAudioFormatSelector> formats;
    ASSERT_EQ(S_OK, writer.NonDelegatingQueryInterface(IID_IDSLibAudioFormatSelector, formats.PutVoid()));
    EXPECT_EQ(E_INVALIDARG, formats->RefreshFormatList()) << "no compressor chosen";

    // Starts as a non-null value, so the null found afterwards was written by the refused query.
    void* out = &out;
    EXPECT_EQ(E_NOTIMPL, writer.NonDelegatingQueryInterface(IID_IBaseFilter, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, writer.NonDelegatingQueryInterface(IID_IDSLibAudioCodecSelector, nullptr));
}

TEST(DSLibWaveWriter, IsNeverReadyAndNeedsAGraph)
{
    CDSLibGraph graph;
    HRESULT created = E_UNEXPECTED;
    CDSLibWaveWriter writer(&created, &graph, nullptr, &graph.Log());
    int value = 0;
    EXPECT_EQ(E_NOTIMPL, writer.IsReady(&value));
    EXPECT_EQ(E_POINTER, writer.IsReady(nullptr));

    CDSLibWaveWriter orphan(&created, nullptr, nullptr, nullptr);
    EXPECT_EQ(E_FAIL, created);
    EXPECT_EQ(E_POINTER, orphan.IsReady(&value));
}
