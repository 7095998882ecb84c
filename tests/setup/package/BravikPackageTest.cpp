// The shipped setup.exe under Wine, in a prefix of its own: alone in a
// folder it installs Bravik (files, COM servers, file types, Start menu), the
// installed program starts and opens the playlists the shell hands it, a
// later version replaces it, and the uninstall removes what was installed and
// keeps the user's station list.
// TempFolder.h (the afx layer) comes before windows.h.
#include "support/TempFolder.h"
#include "support/ProgramProfile.h"

#include "MessageBoxWatch.h"
#include "NctAudio.h"
#include "PackageDigest.h"
#include "PackageVersion.h"
#include "SetupImage.h"
#include "SetupResource.h"
#include "SetupRuns.h"

#include <msi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using setuptest::StartedProgram;

const char kUpgradeCode[] = "{3B7E1C94-52A8-4F0D-9E6B-C21D84F5A703}";
const char kProfileKey[] = "Software\\Pellworth Media\\Bravik";
const char kCaption[] = "Windows Installer Installation Wrapper";
const DWORD kInstallWaitMs = 300000;

std::string BinFile(const char* name)
{
    return std::string(testsupport::ProgramFolder().GetString()) + name;
}

std::string SpecialFolder(int csidl)
{
    char path[MAX_PATH] = {};
    SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path);
    return path;
}

std::string InstallFolder()
{
    return SpecialFolder(CSIDL_PROGRAM_FILES) + "\\Pellworth Media GmbH\\Bravik\\";
}

std::string Lower(std::string text)
{
    CharLowerBuffA(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

// The Start menu's shortcut: Wine's engine puts the shortcut of a package for
// every user into the user's own Programs folder.
bool ShortcutExists()
{
    for (int folder : {CSIDL_COMMON_PROGRAMS, CSIDL_PROGRAMS})
        if (testsupport::FileExistsAt((SpecialFolder(folder) + "\\Bravik.lnk").c_str()))
            return true;
    return false;
}

// The installed products of Bravik's upgrade family.
std::vector<std::string> InstalledProducts()
{
    std::vector<std::string> products;
    char product[39] = {};
    for (DWORD index = 0; MsiEnumRelatedProductsA(kUpgradeCode, 0, index, product) == ERROR_SUCCESS; ++index)
        products.push_back(product);
    return products;
}

std::string ProductVersion(const std::string& product)
{
    char version[32] = {};
    DWORD size = sizeof version;
    if (MsiGetProductInfoA(product.c_str(), INSTALLPROPERTY_VERSIONSTRING, version, &size) != ERROR_SUCCESS)
        return "(none)";
    return version;
}

// A text value of the registry; "(none)" when the key or value is missing.
std::string RegistryText(HKEY root, const std::string& key, const char* name)
{
    char value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "(none)";
    return value;
}

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

std::vector<std::string> SubKeys(HKEY root, const std::string& key)
{
    std::vector<std::string> names;
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return names;
    char name[256];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof name;
        if (RegEnumKeyExA(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(opened);
    return names;
}

// Every text value below key as "subkey|name=value" (default values named "").
void CollectValues(HKEY root, const std::string& key, const std::string& shownAs, std::set<std::string>& values)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    for (DWORD index = 0;; ++index) {
        char name[256];
        DWORD nameLength = sizeof name;
        BYTE data[1024];
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        if (RegEnumValueA(opened, index, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS)
            break;
        data[dataSize] = 0;
        std::string text = type == REG_SZ ? reinterpret_cast<const char*>(data) : "(not text)";
        // A key written only to exist (a control's "Control") has no value to compare.
        if (!text.empty())
            values.insert(Lower(shownAs + "|" + name + "=" + text));
    }
    RegCloseKey(opened);
    for (const std::string& sub : SubKeys(root, key))
        CollectValues(root, key + "\\" + sub, shownAs + "\\" + sub, values);
}

// The classes whose InprocServer32 is module, with every value below them.
std::set<std::string> RegisteredClasses(HKEY classes, const std::string& module)
{
    std::set<std::string> values;
    for (const std::string& clsid : SubKeys(classes, "CLSID")) {
        const std::string key = "CLSID\\" + clsid;
        if (Lower(RegistryText(classes, key + "\\InprocServer32", nullptr)) == Lower(module))
            CollectValues(classes, key, key, values);
    }
    return values;
}

// What the module's own DllRegisterServer writes, caught in a key of its own.
std::set<std::string> SelfRegistration(const std::string& module)
{
    const char scratch[] = "Software\\BravikPackageTest\\Classes";
    HKEY key = nullptr;
    RegCreateKeyExA(HKEY_CURRENT_USER, scratch, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    std::set<std::string> values;
    if (HMODULE library = LoadLibraryA(module.c_str())) {
        auto registerServer = reinterpret_cast<HRESULT(STDAPICALLTYPE*)()>(
            reinterpret_cast<void*>(GetProcAddress(library, "DllRegisterServer")));
        if (RegOverridePredefKey(HKEY_CLASSES_ROOT, key) == ERROR_SUCCESS) {
            HRESULT registered = registerServer ? registerServer() : E_NOINTERFACE;
            RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
            EXPECT_EQ(S_OK, registered) << module;
            values = RegisteredClasses(key, module);
        }
        FreeLibrary(library);
    }
    RegCloseKey(key);
    RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\BravikPackageTest");
    return values;
}

BOOL CALLBACK FindMainWindow(HWND window, LPARAM found)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (IsWindowVisible(window) && std::string(text) == "Bravik") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND BravikMainWindow()
{
    HWND window = nullptr;
    EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&window));
    return window;
}

template <class Condition>
bool WaitUntil(Condition condition, DWORD waitMs)
{
    for (DWORD start = GetTickCount(); !condition(); Sleep(100))
        if (GetTickCount() - start >= waitMs)
            return false;
    return true;
}

// The files of a folder.
std::set<std::string> FolderFiles(const std::string& folder)
{
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.insert(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

const char* const kComServers[] = {"NctAudioRecord.dll", "NctAudioFile.dll", "NctVisualization.ocx",
                                   "NctAudioEditor.ocx"};

void ExpectInstalled(const std::string& version)
{
    std::vector<std::string> products = InstalledProducts();
    ASSERT_EQ(1u, products.size());
    EXPECT_EQ(version, ProductVersion(products[0]));

    // The program and what it loads beside itself.
    for (const char* name :
         {"Bravik.exe", "Faultpost.exe", "PWRes1031.dll", "Cutlane.dll", "Zelhorn.dll", "l3Codecp.acm", "System.dat",
          "lame_enc.dll", "PwHttpRadio.ax", "QVM2mp4Writer.ax", "NctAudioRecord.dll"})
        EXPECT_TRUE(testsupport::FileExistsAt((InstallFolder() + name).c_str())) << name;
    EXPECT_TRUE(ShortcutExists());

    // The playlists the shell hands to Bravik by DDE.
    for (const char* type : {".pls", ".m3u", ".asx"})
        EXPECT_EQ("Bravik.Playlist", RegistryText(HKEY_CLASSES_ROOT, type, nullptr)) << type;
    const std::string open = "Bravik.Playlist\\shell\\open";
    EXPECT_EQ("\"" + InstallFolder() + "Bravik.exe\" /dde",
              RegistryText(HKEY_CLASSES_ROOT, open + "\\command", nullptr));
    EXPECT_EQ("[open(\"%1\")]", RegistryText(HKEY_CLASSES_ROOT, open + "\\ddeexec", nullptr));
    EXPECT_EQ("Bravik", RegistryText(HKEY_CLASSES_ROOT, open + "\\ddeexec\\application", nullptr));
    EXPECT_EQ("system", RegistryText(HKEY_CLASSES_ROOT, open + "\\ddeexec\\topic", nullptr));

    // Each COM server registered into the installed folder as its own
    // DllRegisterServer would register it there.
    for (const char* server : kComServers) {
        const std::string module = InstallFolder() + server;
        std::set<std::string> installed = RegisteredClasses(HKEY_CLASSES_ROOT, module);
        EXPECT_FALSE(installed.empty()) << server;
        EXPECT_EQ(SelfRegistration(module), installed) << server;
    }
}

void ExpectRecorderListsInputWithCom()
{
    IAudioRecord2* recorder = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_AudioRecord2, nullptr, CLSCTX_INPROC_SERVER, IID_IAudioRecord2,
                                     reinterpret_cast<void**>(&recorder)));
    LONG highestIndex = -1;
    EXPECT_EQ(S_OK, recorder->get_devInputCount(&highestIndex));
    EXPECT_LE(0, highestIndex);
    char loaded[MAX_PATH] = {};
    GetModuleFileNameA(GetModuleHandleA("NctAudioRecord.dll"), loaded, MAX_PATH);
    EXPECT_EQ(Lower(InstallFolder() + "NctAudioRecord.dll"), Lower(loaded));
    recorder->Release();
}

// The capture page's recorder: created by its class, from the installed
// folder, it lists the system's input. COM is ended afterwards, which unloads
// the module (a loaded file would outlive the uninstall).
void ExpectRecorderListsInput()
{
    CoInitialize(nullptr);
    ExpectRecorderListsInputWithCom();
    CoUninitialize();
}

DWORD StoredView()
{
    DWORD view = 0xFFFFFFFF;
    DWORD size = sizeof view;
    RegGetValueA(HKEY_CURRENT_USER, kProfileKey, "LastProjectType", RRF_RT_REG_DWORD, nullptr, &view, &size);
    return view;
}

// The installed Bravik starts to its main window, the shell opens a playlist
// in it (by DDE: it shows the radio page), and a second start with "close"
// ends it.
void ExpectBravikStartsOpensPlaylistsAndEnds(const std::string& playlist)
{
    testsupport::ResetProgramProfile(kProfileKey);
    StartedProgram bravik(InstallFolder() + "Bravik.exe", "");
    ASSERT_TRUE(bravik.Started());
    EXPECT_TRUE(WaitUntil([] { return BravikMainWindow() != nullptr; }, 60000));
    EXPECT_NE(0u, StoredView());

    ASSERT_TRUE(testsupport::WriteFileBytes(playlist.c_str(), "[playlist]\nNumberOfEntries=0\n"));
    SHELLEXECUTEINFOA open = {};
    open.cbSize = sizeof open;
    open.fMask = SEE_MASK_FLAG_NO_UI;
    open.lpVerb = "open";
    open.lpFile = playlist.c_str();
    open.nShow = SW_SHOWNORMAL;
    EXPECT_TRUE(ShellExecuteExA(&open));
    EXPECT_TRUE(WaitUntil([] { return StoredView() == 0; }, 30000));  // the radio page
    // Activations less than a second apart count once.
    Sleep(1100);
    StartedProgram closer(InstallFolder() + "Bravik.exe", "close");
    EXPECT_EQ(0u, bravik.Wait(60000));
    closer.Wait(60000);
}

class BravikPackage : public testing::Test
{
protected:
    void TearDown() override
    {
        for (const std::string& product : InstalledProducts()) {
            MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
            MsiConfigureProductA(product.c_str(), INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT);
        }
    }

    // A copy of the shipped setup, alone in a folder of its own, changed by edits.
    std::string SetupCopy(const std::vector<setuptest::ResourceEdit>& edits = {})
    {
        std::string path = (m_folder / ("setup-" + std::to_string(++m_count)).c_str()).GetString();
        CreateDirectoryA(path.c_str(), nullptr);
        path += "\\setup.exe";
        EXPECT_TRUE(setuptest::MakeSetupCopy(BinFile("setup.exe"), path, edits));
        return path;
    }

    testsupport::TempFolder m_folder;
    int m_count = 0;
};

TEST_F(BravikPackage, SetupAloneInstallsTheProgramALaterVersionReplacesItAndTheUninstallKeepsTheStationList)
{
    std::string version;
    HMODULE shipped = LoadLibraryExA(BinFile("setup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, shipped);
    EXPECT_EQ(0u, ReadSetupResource(shipped, "ProductVersion", version));
    std::string package;
    EXPECT_EQ(0u, ReadSetupResourceBytes(shipped, "BINARY", package));
    FreeLibrary(shipped);

    {
        StartedProgram setup(SetupCopy(), "/qn");
        ASSERT_EQ(0u, setup.Wait(kInstallWaitMs));
    }
    ExpectInstalled(version);
    ExpectRecorderListsInput();
    ExpectBravikStartsOpensPlaylistsAndEnds((m_folder / "stations.pls").GetString());

    // The station list that Bravik keeps beside itself for a user with full rights.
    const std::string stations = InstallFolder() + "Station.pls";
    ASSERT_TRUE(testsupport::WriteFileBytes(stations.c_str(), "[playlist]\nNumberOfEntries=0\n"));

    // A later version replaces the installed one.
    std::string later = (m_folder / "bravik-later.msi").GetString();
    ASSERT_TRUE(testsupport::WriteFileBytes(later.c_str(), package));
    std::string laterVersion = setuptest::MakeLaterVersion(later);
    ASSERT_NE("", laterVersion);
    const std::string laterPackage = testsupport::ReadFileBytes(later.c_str());
    std::string laterDigest;
    ASSERT_EQ(0u, Sha256Hex(laterPackage, laterDigest));
    {
        StartedProgram setup(
            SetupCopy({setuptest::Bytes("BINARY", laterPackage),
                       setuptest::Text(kPackageDigestResource, std::wstring(laterDigest.begin(), laterDigest.end())),
                       setuptest::Text("ProductVersion", std::wstring(laterVersion.begin(), laterVersion.end()))}),
            "/qn");
        ASSERT_EQ(0u, setup.Wait(kInstallWaitMs));
    }
    ExpectInstalled(laterVersion);

    // The uninstall leaves the user's station list and settings, nothing else.
    std::vector<std::string> products = InstalledProducts();
    ASSERT_EQ(1u, products.size());
    MsiSetInternalUI(INSTALLUILEVEL_NONE, nullptr);
    ASSERT_EQ(static_cast<UINT>(ERROR_SUCCESS),
              MsiConfigureProductA(products[0].c_str(), INSTALLLEVEL_DEFAULT, INSTALLSTATE_ABSENT));
    EXPECT_TRUE(InstalledProducts().empty());
    EXPECT_EQ(std::set<std::string>{"Station.pls"}, FolderFiles(InstallFolder()));
    EXPECT_EQ("[playlist]\nNumberOfEntries=0\n", testsupport::ReadFileBytes(stations.c_str()));
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, kProfileKey));
    EXPECT_FALSE(ShortcutExists());
    for (const char* key : {".pls", ".m3u", ".asx", "Bravik.Playlist"})
        EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, key)) << key;
    for (const char* server : kComServers)
        EXPECT_EQ(std::set<std::string>{}, RegisteredClasses(HKEY_CLASSES_ROOT, InstallFolder() + server)) << server;
    EXPECT_FALSE(KeyExists(HKEY_CLASSES_ROOT, "CLSID\\{1C9920E5-7623-4AAF-936B-A14BCAB742EC}"));
}

TEST_F(BravikPackage, DamagedPackageEndsSetupWithAFailureAndNoTemporaryFolderLeft)
{
    HMODULE shipped = LoadLibraryExA(BinFile("setup.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, shipped);
    std::string package;
    EXPECT_EQ(0u, ReadSetupResourceBytes(shipped, "BINARY", package));
    FreeLibrary(shipped);
    std::string cut = package.substr(0, package.size() / 2);
    std::string spoilt = package;
    spoilt.replace(spoilt.size() / 2, 4000000, 4000000, '\xFF');
    // Both differ from the digest setup carries: refused before the engine sees them.
    struct Case
    {
        const char* damage;
        const std::string& bytes;
    } cases[] = {
        {"the first half", cut},
        {"spoilt files", spoilt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        std::vector<std::string> before = setuptest::SetupFolders();
        StartedProgram setup(SetupCopy({setuptest::Bytes("BINARY", c.bytes)}), "/qn");
        setuptest::SeenBox box = setuptest::AnswerMessageBox(kCaption, IDOK, 120000, setup.Id());
        EXPECT_TRUE(box.found);
        EXPECT_EQ(0u, box.text.find("The package '")) << box.text;
        EXPECT_NE(std::string::npos, box.text.find("' is damaged and cannot be installed.")) << box.text;
        EXPECT_EQ(static_cast<DWORD>(ERROR_INSTALL_PACKAGE_INVALID), setup.Wait(kInstallWaitMs));
        EXPECT_TRUE(InstalledProducts().empty());
        EXPECT_EQ(before, setuptest::SetupFolders());
    }
}

}  // namespace
