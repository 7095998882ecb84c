/*
 * Checks the COM registration of NctVisualization.ocx and the server functions it exports. One
 * test reads the class keys already in the registry, one runs the register and unregister
 * functions against a private key that takes the place of HKEY_CLASSES_ROOT, and one follows the
 * unload answer through the life of an object. The helpers turn a CLSID into a key path and read
 * it under whichever root they are given, so the same code serves the real root and the private
 * one.
 */
#include "NctTestSupport.h"

#include <shlwapi.h>

#include <string>

namespace {

struct ControlClass
{
    const CLSID* clsid;
    const char* name;
};

const ControlClass kControls[] = {
    {&CLSID_AudioDisplay2, "AudioDisplay2"},
    {&CLSID_AudioVisualization2, "AudioVisualization2"},
    {&CLSID_AudioVisualizationEx2, "AudioVisualizationEx2"},
};

std::string ClassKey(const CLSID& clsid)
{
    // A GUID in registry form takes 38 characters with braces and hyphens, 39 with the terminator,
    // so 40 is enough for both buffers.
    wchar_t text[40] = {};
    StringFromGUID2(clsid, text, 40);
    char ansi[40] = {};
    WideCharToMultiByte(CP_ACP, 0, text, -1, ansi, 40, nullptr, nullptr);
    return std::string("CLSID\\") + ansi;
}

// The text value of root\key (name null: the default value); "?" when missing.
std::string ReadText(HKEY root, const std::string& key, const char* name)
{
    char value[MAX_PATH] = {};
    // Counts bytes, terminator included. A value too long for the buffer makes the call fail, so
    // it reads as "?" just like a missing one.
    DWORD size = sizeof(value);
    if (RegGetValueA(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return "?";
    return value;
}

bool KeyExists(HKEY root, const std::string& key)
{
    HKEY handle = nullptr;
    if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS)
        return false;
    RegCloseKey(handle);
    return true;
}

using ServerFunction = HRESULT(STDAPICALLTYPE*)();

// Holds one LoadLibrary reference for the length of a test, so pointers taken through Function
// must not be called after it goes out of scope. Copying is deleted because two holders would free
// the same reference twice.
class LoadedModule
{
public:
    LoadedModule() : m_module(LoadLibraryA("NctVisualization.ocx")) {}
    ~LoadedModule()
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    HMODULE Handle() const { return m_module; }
    template <class F>
    F Function(const char* name) const
    {
        // The caller must name the exact signature and calling convention, since GetProcAddress
        // returns an untyped pointer. A missing export gives null, which the tests assert against
        // before calling.
        return reinterpret_cast<F>(GetProcAddress(m_module, name));
    }
    std::string Path() const
    {
        char path[MAX_PATH] = {};
        GetModuleFileNameA(m_module, path, MAX_PATH);
        return path;
    }

private:
    HMODULE m_module;
};

}  // namespace

using NctRegistrationTest = ComApartmentTest;

// The build registered the module into the prefix before the tests started.
TEST_F(NctRegistrationTest, EachControlIsRegisteredAsAnApartmentControlOfTheBuiltModule)
{
    for (const ControlClass& control : kControls) {
        SCOPED_TRACE(control.name);
        const std::string key = ClassKey(*control.clsid);
        const std::string path = ReadText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", nullptr);
        // A missing key gives "?", which fails here as a wrong file name.
        EXPECT_STREQ(PathFindFileNameA(path.c_str()), "NctVisualization.ocx");
        EXPECT_NE(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
        EXPECT_EQ(ReadText(HKEY_CLASSES_ROOT, key + "\\InprocServer32", "ThreadingModel"), "Apartment");
        EXPECT_TRUE(KeyExists(HKEY_CLASSES_ROOT, key + "\\Control"));
    }
}

TEST_F(NctRegistrationTest, RegisterWritesTheKeysWithTheModulePathAndUnregisterRemovesThem)
{
    LoadedModule module;
    ASSERT_NE(module.Handle(), nullptr);
    auto registerServer = module.Function<ServerFunction>("DllRegisterServer");
    auto unregisterServer = module.Function<ServerFunction>("DllUnregisterServer");
    ASSERT_NE(registerServer, nullptr);
    ASSERT_NE(unregisterServer, nullptr);

    const char privateRoot[] = "Software\\Bravik\\Tests\\NctClasses";
    // Clears what an interrupted run may have left, so that the keys found below come from this
    // call of registerServer.
    RegDeleteTreeA(HKEY_CURRENT_USER, privateRoot);
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, privateRoot, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr),
              ERROR_SUCCESS);
    // From here until the override is lifted, this process reaches the private key through
    // HKEY_CLASSES_ROOT, and the real registration stays untouched.
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, root), ERROR_SUCCESS);

    const HRESULT registered = registerServer();
    // Results are only gathered while the override is in force and checked after the clean-up, so
    // no outcome can skip the restoring of the root.
    std::string keys[3][3];
    for (int i = 0; i < 3; ++i) {
        const std::string key = ClassKey(*kControls[i].clsid);
        keys[i][0] = ReadText(root, key + "\\InprocServer32", nullptr);
        keys[i][1] = ReadText(root, key + "\\InprocServer32", "ThreadingModel");
        keys[i][2] = KeyExists(root, key + "\\Control") ? "control" : "-";
    }
    const HRESULT unregistered = unregisterServer();
    bool anyLeft = false;
    for (const ControlClass& control : kControls)
        anyLeft = anyLeft || KeyExists(root, ClassKey(*control.clsid));
    // The keys are already gone at this point; a second removal must still succeed.
    const HRESULT unregisteredAgain = unregisterServer();

    // A null key gives the process its normal HKEY_CLASSES_ROOT back, which later tests in the
    // same run read.
    RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr);
    RegCloseKey(root);
    RegDeleteTreeA(HKEY_CURRENT_USER, privateRoot);

    EXPECT_EQ(registered, S_OK);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kControls[i].name);
        EXPECT_EQ(keys[i][0], module.Path());
        EXPECT_EQ(keys[i][1], "Apartment");
        EXPECT_EQ(keys[i][2], "control");
    }
    EXPECT_EQ(unregistered, S_OK);
    EXPECT_FALSE(anyLeft);
    EXPECT_EQ(unregisteredAgain, S_OK);
}

TEST_F(NctRegistrationTest, ModuleCanUnloadOnlyWhenNoObjectLives)
{
    LoadedModule module;
    ASSERT_NE(module.Handle(), nullptr);
    auto getClassObject = module.Function<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>("DllGetClassObject");
    auto canUnloadNow = module.Function<ServerFunction>("DllCanUnloadNow");
    ASSERT_NE(getClassObject, nullptr);
    ASSERT_NE(canUnloadNow, nullptr);

    IClassFactory* factory = nullptr;
    ASSERT_EQ(getClassObject(CLSID_AudioVisualizationEx2, IID_IClassFactory, reinterpret_cast<void**>(&factory)), S_OK);
    IAudioVisualizationEx2* control = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IAudioVisualizationEx2, reinterpret_cast<void**>(&control)), S_OK);
    factory->Release();
    // The factory is already released, so the control alone must keep the module in use.
    EXPECT_EQ(canUnloadNow(), S_FALSE);
    control->Release();
    EXPECT_EQ(canUnloadNow(), S_OK);

    void* unknownClass = nullptr;
    // A class id this module does not serve must be refused without an object being handed out.
    EXPECT_EQ(getClassObject(CLSID_AudioFile2, IID_IClassFactory, &unknownClass), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(unknownClass, nullptr);
}
