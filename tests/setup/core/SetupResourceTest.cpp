/*
 * Reads resources back through ReadSetupResource and ReadSetupResourceBytes from real modules. The
 * first test opens the setup.exe next to the test program. The others copy the test program itself
 * into a temporary folder, write known resources into that copy, load it and compare what comes
 * back. Each module is freed at the end of its test, since Windows does not delete a file that is
 * still mapped.
 */
#include "support/TempFolder.h"

#include "SetupImage.h"
#include "SetupResource.h"

#include <gtest/gtest.h>

namespace {

// setup.exe beside the test program.
std::string SetupProgram()
{
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    // Adding 1 keeps the backslash. Without one, npos + 1 wraps to 0 and the plain name remains.
    return path.substr(0, path.find_last_of('\\') + 1) + "setup.exe";
}

TEST(SetupResource, TheSettingsSetupCarries)
{
    // Loading as a data file maps the resources without running any code of the program.
    HMODULE setup = LoadLibraryExA(SetupProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, setup);
    struct Case
    {
        const char* name;
        const char* value;
    } cases[] = {
        {"DATABASE", "bravik.msi"},
        {"MINIMUM_MSI", "301"},
        {"LANGUAGES", "1033"},
        {"ProductVersion", "2.5.0.12"},
        {"PRODUCTNAME", "bravik 2.5.0.12"},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(0u, ReadSetupResource(setup, c.name, value)) << c.name;
        EXPECT_EQ(c.value, value);
    }
    // Starts non-empty to show that a failed read clears the string.
    std::string value = "stale";
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), ReadSetupResource(setup, "BASEURL", value));
    EXPECT_EQ("", value);
    // The package itself, an installer database (a compound file).
    std::string package;
    EXPECT_EQ(0u, ReadSetupResourceBytes(setup, "BINARY", package));
    EXPECT_EQ(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), package.substr(0, 8));
    FreeLibrary(setup);
}

TEST(SetupResource, TextsWrittenIntoACopy)
{
    testsupport::TempFolder folder;
    std::string copy = (folder / "setup-copy.exe").GetString();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::wstring longText(600, L'x');
    // The explicit length 4 stores "301" with its terminator, which the reader has to drop.
    // "Accented" is read back as "ACCENTED", as resource names ignore case.
    ASSERT_TRUE(setuptest::MakeSetupCopy(
        self, copy,
        {setuptest::Text("PROPERTIES", L"A=1 B=\"two words\""),
         setuptest::Text("TERMINATED", std::wstring(L"301\0", 4)), setuptest::Text("LONGTEXT", longText),
         setuptest::Text("Accented", L"Fran\u00E7ais"), setuptest::Text("MINIMUM_MSI", L"999")}));
    HMODULE module = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);

    struct Case
    {
        const char* name;
        DWORD status;
        std::string value;
    } cases[] = {
        {"PROPERTIES", 0, "A=1 B=\"two words\""},
        {"TERMINATED", 0, "301"},
        {"LONGTEXT", 0, std::string(600, 'x')},
        {"ACCENTED", 0,
         GetACP() == 1252 ? "Fran\xE7"
                            "ais"
                          : ""},
        {"MINIMUM_MSI", 0, "999"},
        {"BASEURL", ERROR_RESOURCE_NAME_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        std::string value;
        EXPECT_EQ(c.status, ReadSetupResource(module, c.name, value)) << c.name;
        // Under a code page other than 1252 the accented case expects "" with status 0, so only
        // its status is checked. BASEURL also expects "", but its non-zero status keeps the
        // comparison.
        if (!c.value.empty() || c.status != 0) {
            EXPECT_EQ(c.value, value) << c.name;
        }
    }
    FreeLibrary(module);
}

TEST(SetupResource, PackageBytesAsTheyAre)
{
    testsupport::TempFolder folder;
    std::string copy = (folder / "setup-copy.exe").GetString();
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The length is needed because of the embedded nulls: without it the string would end after
    // four bytes.
    std::string package("\xD0\xCF\x11\xE0\0\0\x01\xFF", 8);
    ASSERT_TRUE(setuptest::MakeSetupCopy(self, copy, {setuptest::Bytes("BINARY", package)}));
    HMODULE module = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    std::string bytes;
    EXPECT_EQ(0u, ReadSetupResourceBytes(module, "BINARY", bytes));
    EXPECT_EQ(package, bytes);
    EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), ReadSetupResourceBytes(module, "PATCH", bytes));
    FreeLibrary(module);
}

}  // namespace
