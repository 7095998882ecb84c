/*
 * Tests the profile functions of CWinApp and the life of the application object. Values are
 * written through the application and then checked twice, once in the raw registry or INI file and
 * once through the matching read function. The registry fixture gives its tests a key of their own
 * and deletes it afterwards, while the INI test works in a temporary folder. The last tests cover
 * the default names, the registration of the application object and the result of Run.
 */
#include <afxwin.h>
#include <gtest/gtest.h>

#include "support/TempFolder.h"

#include <memory>
#include <shlwapi.h>
#include <string>
#include <vector>

namespace {

// A raw value read straight from the registry.
struct RegValue
{
    DWORD type = REG_NONE;
    std::string bytes;
    bool found = false;
};

// Answers with found left false when the key or the value cannot be read, including a value larger
// than the 4096-byte buffer.
RegValue ReadRegValue(const CString& keyPath, LPCSTR name)
{
    RegValue v;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return v;
    char buf[4096];
    DWORD size = sizeof(buf);
    if (RegQueryValueExA(key, name, nullptr, &v.type, reinterpret_cast<BYTE*>(buf), &size) == ERROR_SUCCESS) {
        v.found = true;
        // Copies by length, so embedded zeros and the terminator of a REG_SZ value are kept for
        // the comparison.
        v.bytes.assign(buf, size);
    }
    RegCloseKey(key);
    return v;
}

bool RegKeyExists(const CString& keyPath)
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The name is a malloc block owned by the application, so the old one is freed here and the new
// one comes from _strdup, leaving it in a form that can be freed the same way.
void ReplaceProfileName(CWinApp& app, LPCSTR name)
{
    free(const_cast<char*>(app.m_pszProfileName));
    app.m_pszProfileName = _strdup(name);
}

// An application with its profile under a registry key of its own, removed afterwards.
class WinAppRegistryProfile : public testing::Test
{
protected:
    WinAppRegistryProfile() : app("Bravik Profile Test")
    {
        // Process id and tick count keep the key apart from those of other runs.
        company.Format("BravikTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
        app.SetRegistryKey(company);
        appKey = "Software\\" + company + "\\Bravik Profile Test";
    }
    // Removes the company key with everything below it, which also covers a test that changes the
    // profile name.
    ~WinAppRegistryProfile() override { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + company); }

    CWinApp app;
    CString company;
    CString appKey;
};

}  // namespace

TEST_F(WinAppRegistryProfile, SetRegistryKeyNamesTheProfileAfterTheApplication)
{
    EXPECT_STREQ(company, app.m_pszRegistryKey);
    EXPECT_STREQ("Bravik Profile Test", app.m_pszProfileName);
    EXPECT_EQ(&app, AfxGetApp());
    EXPECT_STREQ("Bravik Profile Test", AfxGetAppName());
}

TEST_F(WinAppRegistryProfile, ValuesAreStoredUnderTheSectionKeyWithTheirTypes)
{
    EXPECT_TRUE(app.WriteProfileInt("Settings", "Volume", -7));
    EXPECT_TRUE(app.WriteProfileString("Settings", "Skin", "Dark Blue"));
    BYTE bytes[] = {0, 1, 0xFF, 0x80, 0};
    EXPECT_TRUE(app.WriteProfileBinary("Window", "Placement", bytes, sizeof(bytes)));

    RegValue volume = ReadRegValue(appKey + "\\Settings", "Volume");
    ASSERT_TRUE(volume.found);
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), volume.type);
    // -7 is 0xFFFFFFF9, stored with the low byte first. The explicit length of 4 fixes how many
    // bytes are compared.
    EXPECT_EQ(std::string("\xF9\xFF\xFF\xFF", 4), volume.bytes);

    RegValue skin = ReadRegValue(appKey + "\\Settings", "Skin");
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), skin.type);
    // Nine characters plus the terminating zero, which is stored as part of the value.
    EXPECT_EQ(std::string("Dark Blue", 10), skin.bytes);

    RegValue placement = ReadRegValue(appKey + "\\Window", "Placement");
    EXPECT_EQ(static_cast<DWORD>(REG_BINARY), placement.type);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof(bytes)), placement.bytes);

    // The read function returns UINT, so a negative number comes back as its unsigned equivalent.
    EXPECT_EQ(static_cast<UINT>(-7), app.GetProfileInt("Settings", "Volume", 3));
    EXPECT_STREQ("Dark Blue", app.GetProfileString("Settings", "Skin"));
}

TEST_F(WinAppRegistryProfile, BinaryRoundTripAllocatesTheBytes)
{
    std::vector<BYTE> all(256);
    // Runs from 255 down to 0, so every byte value occurs once, zero included.
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<BYTE>(255 - i);
    ASSERT_TRUE(app.WriteProfileBinary("Data", "All", all.data(), static_cast<UINT>(all.size())));

    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("Data", "All", &data, &size));
    // The bytes come from new[] and belong to the caller, so delete[] must release them.
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(256u, size);
    EXPECT_EQ(0, memcmp(all.data(), data, size));
}

TEST_F(WinAppRegistryProfile, ValuesOfAnyLengthComeBackWhole)
{
    // Covers empty values, the lengths on both sides of 256, and one far larger. Both texts and
    // bytes vary with the length, so a value left from the previous round would show: 255 gives
    // the letter v, and 257 gives bytes of 1.
    for (int nLength : {0, 1, 255, 256, 257, 5000}) {
        const CString text(static_cast<char>('a' + nLength % 26), nLength);
        ASSERT_TRUE(app.WriteProfileString("Lengths", "Text", text)) << nLength;
        EXPECT_STREQ(text, app.GetProfileString("Lengths", "Text")) << nLength;

        std::vector<BYTE> bytes(static_cast<size_t>(nLength), static_cast<BYTE>(nLength));
        ASSERT_TRUE(app.WriteProfileBinary("Lengths", "Bytes", bytes.data(), static_cast<UINT>(bytes.size())));
        BYTE* data = nullptr;
        UINT size = 0;
        ASSERT_TRUE(app.GetProfileBinary("Lengths", "Bytes", &data, &size)) << nLength;
        std::unique_ptr<BYTE[]> owned(data);
        EXPECT_EQ(bytes, std::vector<BYTE>(data, data + size)) << nLength;
    }
}

TEST_F(WinAppRegistryProfile, MissingValuesGiveTheDefaults)
{
    EXPECT_EQ(42u, app.GetProfileInt("Nowhere", "Int", 42));
    EXPECT_STREQ("fallback", app.GetProfileString("Nowhere", "Text", "fallback"));
    EXPECT_STREQ("", app.GetProfileString("Nowhere", "Text"));
    // Starting from junk shows that a failed read resets both outputs, so a caller does not free a
    // stray pointer.
    BYTE* data = reinterpret_cast<BYTE*>(1);
    UINT size = 99;
    EXPECT_FALSE(app.GetProfileBinary("Nowhere", "Bytes", &data, &size));
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(0u, size);

    // A value of another type counts as missing.
    app.WriteProfileString("Mixed", "Number", "12");
    app.WriteProfileInt("Mixed", "Text", 12);
    // "12" is stored as a string, and it is not converted to a number; the default 5 is returned.
    EXPECT_EQ(5u, app.GetProfileInt("Mixed", "Number", 5));
    EXPECT_STREQ("none", app.GetProfileString("Mixed", "Text", "none"));
}

TEST_F(WinAppRegistryProfile, RootSectionIsTheProfileKeyItself)
{
    // An empty section name adds no subkey, so the value lands directly under the application's
    // key.
    EXPECT_TRUE(app.WriteProfileString("", "Version", "1.2.3"));
    EXPECT_TRUE(app.WriteProfileInt("", "Runs", 4));
    RegValue version = ReadRegValue(appKey, "Version");
    ASSERT_TRUE(version.found);
    EXPECT_EQ(std::string("1.2.3", 6), version.bytes);
    EXPECT_STREQ("1.2.3", app.GetProfileString("", "Version"));
    EXPECT_EQ(4u, app.GetProfileInt("", "Runs", 0));
}

TEST_F(WinAppRegistryProfile, NullValueDeletesTheEntryAndNullEntryTheSection)
{
    app.WriteProfileString("Recent", "File1", "a.mp3");
    app.WriteProfileString("Recent", "File2", "b.mp3");
    // A null value deletes just this entry; File2 must survive. With a null entry name, as below,
    // the whole section goes, but the application's key stays.
    EXPECT_TRUE(app.WriteProfileString("Recent", "File1", nullptr));
    EXPECT_FALSE(ReadRegValue(appKey + "\\Recent", "File1").found);
    EXPECT_STREQ("b.mp3", app.GetProfileString("Recent", "File2"));

    EXPECT_TRUE(app.WriteProfileString("Recent", nullptr, nullptr));
    EXPECT_FALSE(RegKeyExists(appKey + "\\Recent"));
    EXPECT_TRUE(RegKeyExists(appKey));
}

TEST_F(WinAppRegistryProfile, KeysAreCreatedOnDemandAndFollowTheProfileName)
{
    HKEY section = app.GetSectionKey("Fresh");
    ASSERT_NE(nullptr, section);
    // The returned key handle is the caller's to close.
    RegCloseKey(section);
    EXPECT_TRUE(RegKeyExists(appKey + "\\Fresh"));

    // The path is built from the current profile name at each call, so the next write goes under
    // the new name.
    ReplaceProfileName(app, "Other Profile");
    app.WriteProfileInt("S", "V", 1);
    EXPECT_TRUE(ReadRegValue("Software\\" + company + "\\Other Profile\\S", "V").found);
}

TEST(WinAppIniProfile, WithoutRegistryKeyTheProfileIsAnIniFile)
{
    testsupport::TempFolder folder;
    // A full path is needed, because the Windows profile functions look for a bare file name in
    // the Windows directory.
    CString ini = folder / "bravik.ini";
    CWinApp app("Ini Test");
    EXPECT_EQ(nullptr, app.m_pszRegistryKey);
    ReplaceProfileName(app, ini);

    EXPECT_TRUE(app.WriteProfileInt("Player", "Volume", 80));
    EXPECT_TRUE(app.WriteProfileString("Player", "Skin", "Classic"));
    BYTE bytes[] = {0x10, 0xA5, 0x00, 0xFF};
    EXPECT_TRUE(app.WriteProfileBinary("Player", "Bytes", bytes, sizeof(bytes)));

    std::string text = testsupport::ReadFileBytes(ini);
    EXPECT_NE(std::string::npos, text.find("[Player]")) << text;
    EXPECT_NE(std::string::npos, text.find("Volume=80")) << text;
    // Binary data becomes two letters per byte, low half first, with A for 0 up to P for 15. So
    // 0x10 gives AB, 0xA5 gives FK, 0x00 gives AA and 0xFF gives PP.
    EXPECT_NE(std::string::npos, text.find("Bytes=ABFKAAPP")) << text;

    EXPECT_EQ(80u, app.GetProfileInt("Player", "Volume", 0));
    EXPECT_STREQ("Classic", app.GetProfileString("Player", "Skin"));
    BYTE* data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(app.GetProfileBinary("Player", "Bytes", &data, &size));
    // Holds the block on its own, so the failing read further down may overwrite data without
    // losing it.
    std::unique_ptr<BYTE[]> owned(data);
    ASSERT_EQ(sizeof(bytes), size);
    EXPECT_EQ(0, memcmp(bytes, data, size));

    EXPECT_EQ(9u, app.GetProfileInt("Player", "Missing", 9));
    EXPECT_STREQ("dflt", app.GetProfileString("Player", "Missing", "dflt"));
    EXPECT_STREQ("", app.GetProfileString("Player", "Missing"));
    EXPECT_FALSE(app.GetProfileBinary("Player", "Missing", &data, &size));

    EXPECT_TRUE(app.WriteProfileString("Player", "Skin", nullptr));
    EXPECT_STREQ("gone", app.GetProfileString("Player", "Skin", "gone"));
    EXPECT_TRUE(app.WriteProfileString("Player", nullptr, nullptr));
    EXPECT_EQ(0u, app.GetProfileInt("Player", "Volume", 0));
}

TEST(WinApp, NamesComeFromTheProgramAndTheAppObjectIsRegisteredWhileItLives)
{
    // Needs every earlier application object to be gone, since the current one is registered
    // globally. The inner scope then ends the object's life so that the reset can be checked.
    EXPECT_EQ(nullptr, AfxGetApp());
    {
        CWinApp app;
        EXPECT_EQ(&app, AfxGetApp());
        // Without a name given, the names derive from the test program's file name, so renaming
        // the executable breaks these checks.
        EXPECT_STREQ("afx_tests", app.m_pszExeName);
        EXPECT_STREQ("afx_tests", app.m_pszAppName);
        EXPECT_STREQ("afx_tests.INI", app.m_pszProfileName);
        CString help(app.m_pszHelpFilePath);
        EXPECT_STREQ(testsupport::ProgramFolder() + "afx_tests.HLP", help);
        EXPECT_EQ(GetModuleHandleA(nullptr), app.m_hInstance);
    }
    EXPECT_EQ(nullptr, AfxGetApp());
    EXPECT_EQ(nullptr, AfxGetAppName());
}

TEST(WinApp, RunReturnsTheQuitCode)
{
    CWinApp app("Run Test");
    CWnd mainWnd;
    ASSERT_TRUE(mainWnd.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    app.m_pMainWnd = &mainWnd;
    // The quit message is queued before Run starts, so the message loop ends at once and returns
    // the 7.
    PostQuitMessage(7);
    EXPECT_EQ(7, app.Run());
    // mainWnd is declared after app and so destroyed before it; clearing the pointer keeps app
    // from referring to a dead window.
    app.m_pMainWnd = nullptr;
}

TEST(WinApp, RunWithoutMainWindowEndsAtOnce)
{
    CWinApp app("Run Test");
    // No quit message is posted here, so Run must return by itself when m_pMainWnd is null, or the
    // test would hang.
    EXPECT_EQ(0, app.Run());
}
