/*
 * Exercises the registry helpers against registry keys: values are written with KorRegSetString
 * and KorRegSetDword, then read back through the GetEntry overloads or through readers that find
 * their own place under the product root. Failed reads are judged by the return code and by the
 * text that TraceCapture collects. The product root must be set before these tests run. Key names
 * are appended to ProductRoot() without a separator, so they become subkeys only if the root ends
 * in a backslash.
 */
#include "FrameworkTestEnvironment.h"
#include "KorRegistry.h"
#include "KorTrace.h"
#include "TraceCapture.h"

#include <gtest/gtest.h>

using frameworktests::ProductRoot;

TEST(KorRegistry, ProductRootKeepsTheFirstCompanyAndProduct)
{
    EXPECT_TRUE(KorIsProductRootSet());
    // A later call returns S_OK but changes nothing, so success does not mean that the new names
    // are in use.
    EXPECT_EQ(S_OK, KorSetProductRoot("Other", "Product"));
    EXPECT_STREQ(ProductRoot(), KorGetProductRoot());
}

TEST(KorRegistry, WrittenValuesReadBack)
{
    CString key = ProductRoot() + "Values";
    ASSERT_EQ(S_OK, KorRegSetString(HKEY_CURRENT_USER, key, "Text", "hello"));
    ASSERT_EQ(S_OK, KorRegSetDword(HKEY_CURRENT_USER, key, "Number", 0xDEADBEEF));
    // A null name writes the key's default value. Reading it back takes an empty name, as GetEntry
    // refuses null.
    ASSERT_EQ(S_OK, KorRegSetString(HKEY_CURRENT_USER, key, nullptr, "default"));

    CString text;
    DWORD number = 0;
    EXPECT_EQ(S_OK, CKORRegistry::GetEntry(HKEY_CURRENT_USER, key, "Text", &text));
    EXPECT_STREQ("hello", text);
    EXPECT_EQ(S_OK, CKORRegistry::GetEntry(HKEY_CURRENT_USER, key, "Number", &number));
    EXPECT_EQ(0xDEADBEEFu, number);
    EXPECT_EQ(S_OK, CKORRegistry::GetEntry(HKEY_CURRENT_USER, key, "", &text));
    EXPECT_STREQ("default", text);
}

TEST(KorRegistry, InvalidArgumentsAreRejected)
{
    CString text;
    EXPECT_EQ(E_INVALIDARG, CKORRegistry::GetEntry(HKEY_CURRENT_USER, nullptr, "x", &text));
    EXPECT_EQ(E_INVALIDARG, CKORRegistry::GetEntry(HKEY_CURRENT_USER, "Software", nullptr, &text));
    // The casts pick the overload; a bare nullptr would fit both the CString and the DWORD
    // version.
    EXPECT_EQ(E_INVALIDARG, CKORRegistry::GetEntry(HKEY_CURRENT_USER, "Software", "x", static_cast<CString*>(nullptr)));
    EXPECT_EQ(E_INVALIDARG, CKORRegistry::GetEntry(HKEY_CURRENT_USER, "Software", "x", static_cast<DWORD*>(nullptr)));
    EXPECT_EQ(E_INVALIDARG, KorRegSetString(HKEY_CURRENT_USER, "Software", "x", nullptr));
    EXPECT_EQ(E_INVALIDARG, KorRegSetDword(HKEY_CURRENT_USER, nullptr, "x", 1));
}

TEST(KorRegistry, PlaylistUrlOfTheWrongTypeFailsWithoutATraceLine)
{
    TraceCapture trace;
    // A number under a name that is read as text: the read fails silently, unlike a missing key or
    // value, which leaves a trace line.
    ASSERT_EQ(S_OK, KorRegSetDword(HKEY_LOCAL_MACHINE, ProductRoot() + "Settings", "PlaylistURL", 7));
    CString url;
    EXPECT_EQ(E_FAIL, KorRegGetPlaylistURL(url));
    EXPECT_EQ("", trace.Text());

    ASSERT_EQ(S_OK, KorRegSetString(HKEY_LOCAL_MACHINE, ProductRoot() + "Settings", "PlaylistURL", "http://x/y"));
    EXPECT_EQ(S_OK, KorRegGetPlaylistURL(url));
    EXPECT_STREQ("http://x/y", url);
}

TEST(KorRegistry, MissingKeyFailsWithTheOpenTrace)
{
    TraceCapture trace;
    CString text;
    EXPECT_EQ(E_FAIL, CKORRegistry::GetEntry(HKEY_CURRENT_USER, ProductRoot() + "Missing", "Value", &text));
    std::string written = trace.Text();
    CString expected;
    // The 2 is ERROR_FILE_NOT_FOUND from the open call.
    expected.Format("###CKORRegistry::GetEntry(HKEY_CURRENT_USER, %sMissing, Value) RegOpenKeyEx => 2\r\n",
                    static_cast<LPCSTR>(ProductRoot()));
    EXPECT_NE(std::string::npos, written.find(static_cast<LPCSTR>(expected))) << written;
}

TEST(KorRegistry, MissingValueFailsWithTheQueryTrace)
{
    TraceCapture trace;
    // Writing another value creates the key, so the open succeeds and the failure comes from the
    // query.
    ASSERT_EQ(S_OK, KorRegSetDword(HKEY_CURRENT_USER, ProductRoot() + "Present", "Other", 1));
    DWORD value = 0;
    EXPECT_EQ(E_FAIL, CKORRegistry::GetEntry(HKEY_CURRENT_USER, ProductRoot() + "Present", "Value", &value));
    EXPECT_NE(std::string::npos, trace.Text().find("Value) RegQueryValueEx => 2\r\n")) << trace.Text();
}

TEST(KorRegistry, UserModeAndTraceSettingsReadUnderTheRoot)
{
    // The user mode sits in the root itself under the machine hive, the trace settings in a subkey
    // under the user hive.
    ASSERT_EQ(S_OK, KorRegSetDword(HKEY_LOCAL_MACHINE, ProductRoot(), "UserMode", 1));
    DWORD mode = 0;
    EXPECT_EQ(S_OK, KorRegGetUserMode(&mode));
    EXPECT_EQ(1u, mode);

    ASSERT_EQ(S_OK, KorRegSetDword(HKEY_CURRENT_USER, ProductRoot() + "Trace", "TraceProbe", 42));
    ASSERT_EQ(S_OK, KorRegSetString(HKEY_CURRENT_USER, ProductRoot() + "Trace", "TraceFileName", "d:\\t.txt"));
    DWORD probe = 0;
    CString name;
    EXPECT_EQ(S_OK, KorTraceReadSetting("TraceProbe", &probe));
    EXPECT_EQ(42u, probe);
    EXPECT_EQ(S_OK, KorTraceReadFileName(name));
    EXPECT_STREQ("d:\\t.txt", name);
    RegDeleteTreeA(HKEY_CURRENT_USER, ProductRoot() + "Trace");
}
