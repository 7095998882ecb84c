/*
 * Checks the behaviour of two base classes without any media. The settings object is driven
 * through SetConfig and then read back both through its getters and as the raw block, so the
 * layout and the getters must agree. The writer is tried without a graph and then with one, to pin
 * down what a derived class inherits: the stored name and flag, and the answers it gets for
 * methods it does not override.
 */
#include "support/DShowTestGraph.h"

#include "DSLibBaseSettings.h"
#include "DSLibBaseWriter.h"
#include "DSLibGraph.h"

#include <cstring>
#include <string>

namespace {

// {8C3E5A71-4B2D-4F6E-A1C9-0D2E4F6A8B01}
const GUID kFormatA = {0x8C3E5A71, 0x4B2D, 0x4F6E, {0xA1, 0xC9, 0x0D, 0x2E, 0x4F, 0x6A, 0x8B, 0x01}};

}  // namespace

TEST(DSLibBaseSettings, KeepsTheConfigurationBehindATwentyByteHeader)
{
    CDSLibBaseSettings settings(nullptr);
    const char data[] = "0123456789";
    ASSERT_EQ(S_OK, settings.SetConfig(data, 10, &kFormatA));
    // The header is a 4-byte total and a 16-byte GUID, and the total counts the header too: 4 + 16
    // + 10 = 30.
    ASSERT_EQ(30u, settings.BlockSize());
    DWORD total = 0;
    std::memcpy(&total, settings.Block(), 4);
    EXPECT_EQ(30u, total);
    GUID stored;
    std::memcpy(&stored, settings.Block() + 4, sizeof(GUID));
    EXPECT_EQ(kFormatA, stored);

    ULONG length = 0;
    const BYTE* configData = nullptr;
    EXPECT_EQ(S_OK, settings.GetConfigLength(&length));
    EXPECT_EQ(10u, length);
    EXPECT_EQ(S_OK, settings.GetConfigData(&configData));
    EXPECT_EQ(0, std::memcmp(data, configData, 10));

    // A second block without a GUID keeps the format.
    ASSERT_EQ(S_OK, settings.SetConfig("ab", 2, nullptr));
    GUID format = GUID_NULL;
    EXPECT_EQ(S_OK, settings.GetConfigFormat(&format));
    EXPECT_EQ(kFormatA, format);
    std::memcpy(&stored, settings.Block() + 4, sizeof(GUID));
    EXPECT_EQ(kFormatA, stored);
    // The new block replaces the old one and is not added to it: 20 + 2 = 22.
    EXPECT_EQ(22u, settings.BlockSize());
}

TEST(DSLibBaseSettings, RefusesBadArguments)
{
    CDSLibBaseSettings settings(nullptr);
    EXPECT_EQ(E_POINTER, settings.SetConfig(nullptr, 4, nullptr));
    EXPECT_EQ(E_INVALIDARG, settings.SetConfig("x", 0, nullptr));
    EXPECT_EQ(E_INVALIDARG, settings.SetConfig("x", -3, nullptr));
    // Starts at 99 so that the 0 shows the length was written, and that the refused calls above
    // stored nothing.
    ULONG length = 99;
    EXPECT_EQ(S_OK, settings.GetConfigLength(&length));
    EXPECT_EQ(0u, length);
    EXPECT_EQ(E_POINTER, settings.CheckPointer(nullptr));
    EXPECT_EQ(S_OK, settings.CheckPointer(&length));
    void* unknown = nullptr;
    EXPECT_EQ(S_OK, settings.NonDelegatingQueryInterface(IID_IUnknown, &unknown));
    EXPECT_EQ(E_POINTER, settings.NonDelegatingQueryInterface(IID_IUnknown, nullptr));
}

TEST(DSLibBaseWriter, AnswersWhatAConcreteWriterMustSupply)
{
    HRESULT result = S_OK;
    CDSLibBaseWriter orphan(&result, nullptr, nullptr, nullptr);
    EXPECT_EQ(E_FAIL, result) << "no graph";

    CDSLibGraph graph;
    CDSLibBaseWriter writer(&result, &graph, nullptr, &graph.Log());
    EXPECT_EQ(S_OK, result);
    EXPECT_EQ(S_FALSE, writer.SetOutputFile(L"C:\\out\\file.wav", 0)) << "which the job takes as success";
    EXPECT_STREQ(L"C:\\out\\file.wav", writer.GetStoredPath());
    EXPECT_EQ(0, writer.GetStoredFlag());
    EXPECT_EQ(E_POINTER, writer.SetOutputFile(nullptr, 0));

    const std::wstring longPath(400, L'p');
    EXPECT_EQ(S_FALSE, writer.SetOutputFile(longPath.c_str(), 1));
    // MAX_PATH is 260, so 400 characters are cut to 259 plus the terminator, and the call still
    // succeeds.
    EXPECT_EQ(std::wstring(MAX_PATH - 1, L'p'), writer.GetStoredPath());

    LPWSTR text = nullptr;
    EXPECT_EQ(E_POINTER, writer.GetOutputFile(nullptr, nullptr));
    EXPECT_EQ(E_NOTIMPL, writer.GetOutputFile(&text, nullptr));
    EXPECT_EQ(0, writer.GetCounterA());
    EXPECT_EQ(0, writer.GetCounterB());
    LONGLONG a = 0, b = 0;
    EXPECT_EQ(E_NOTIMPL, writer.GetPositions(&a, &b));
    EXPECT_EQ(E_NOTIMPL, writer.OnRunEnd());
    EXPECT_EQ(10, writer.GetWriterValue());
    EXPECT_EQ(S_OK, writer.IsReady(&a));
    EXPECT_EQ(E_POINTER, writer.IsReady(nullptr));
}
