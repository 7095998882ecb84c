/*
 * Loads one set of device profiles into m_profiles, from a file named like the program or from
 * built-in defaults. Load tries the archive, then the plain file; both readers end in HoldXmlText,
 * which parses the text and checks its class and version. When they leave no set, MakeBuiltInSet
 * creates one, so a set is held after Load even if it returns an error. Load has to run before the
 * lookups can find anything.
 */
#include "EncoderProfileStore.h"

#include "ConversionProfileKeys.h"
#include "KorAppHelpers.h"
#include "KorPath.h"
#include "KorProcessPath.h"
#include "PSRegisterBatchEncoderClasses.h"
#include "PSXml.h"
#include "ProfileArchive.h"
#include "ProfileStoreResource.h"

#include <afxwin.h>

#include <fstream>

namespace {

// The built-in set: every device profile.
constexpr DWORD kBuiltInFormatFlag = 1;
constexpr long kBuiltInKind = 3;
constexpr char kArchiveEntryName[] = "ProfileV03";
constexpr long kValidSchemaVersion = 3;
constexpr char kProfileSetClass[] = "CDSLibBEProfilesManager";

// The setting overrides the default, which also serves when the process has no CWinApp to read
// settings from.
std::string ArchivePassword()
{
    const char kDefault[] = "tolvar";
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return kDefault;
    return static_cast<LPCSTR>(app->GetProfileString(kKorSettingsSection, kConvertProfileArchivePasswordKey, kDefault));
}

}  // namespace

EncoderProfileStore::EncoderProfileStore() : EncoderProfileStore(GetSystemProfileStorePrompts())
{
}

EncoderProfileStore::EncoderProfileStore(IProfileStorePrompts& prompts) : m_prompts(prompts)
{
}

EncoderProfileStore::~EncoderProfileStore() = default;

HRESULT EncoderProfileStore::Load()
{
    return Load(KorGetCurrentProcessPath());
}

HRESULT EncoderProfileStore::Load(LPCSTR exePath)
{
    // The helpers called below rely on this lock and must not take it again, as std::mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(m_lock);
    PSRegisterBatchEncoderClasses();
    m_profiles.reset();

    HRESULT hr = S_OK;
    bool fileRead = false;
    bool loaded = false;
    // Only the extension changes: "C:\App\Tool.exe" leads to "C:\App\Tool.pmz" and then to
    // "C:\App\Tool.pmf".
    CString path = exePath;
    KorPathRenameExtension(path, ".pmz");
    if (FileExists(path)) {
        hr = ReadArchive(path);
        fileRead = true;
        loaded = SUCCEEDED(hr);
    }
    KorPathRenameExtension(path, ".pmf");
    if (FileExists(path)) {
        hr = ReadXmlFile(path);
        fileRead = true;
        loaded = loaded || SUCCEEDED(hr);
        if (hr == HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE)) {
            CString message;
            message.Format(LoadModuleString(IDS_PROFILE_STORE_FILE_TOO_LARGE), static_cast<LPCSTR>(path),
                           static_cast<unsigned>(kMaxProfileEntrySize / (1024 * 1024)));
            m_prompts.ShowError(message);
        }
    }
    if (!loaded || !m_profiles) {
        // The code of a file that was read outlives the fallback: a bad file gives its error
        // together with the built-in set.
        const HRESULT builtIn = MakeBuiltInSet();
        if (!fileRead)
            hr = builtIn;
    }
    return hr;
}

// Load destroys the set that was searched, so look the profile up again after it.
CDSLibBEProfile* EncoderProfileStore::FindDeviceProfile(long number)
{
    return m_profiles ? m_profiles->FindDeviceProfile(number) : nullptr;
}

long EncoderProfileStore::GetVersion()
{
    return m_profiles ? m_profiles->GetSchemaVersion() : 0;
}

HRESULT EncoderProfileStore::ReadArchive(LPCSTR path)
{
    m_profiles.reset();
    std::string text;
    const HRESULT hr = ReadProfileArchiveEntry(path, kArchiveEntryName, ArchivePassword(), text);
    return FAILED(hr) ? hr : HoldXmlText(text);
}

HRESULT EncoderProfileStore::ReadXmlFile(LPCSTR path)
{
    m_profiles.reset();
    // Opening at the end makes tellg give the file's size; seekg goes back before the read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return E_FAIL;
    // A profile file is no bigger than an archive's entry: a larger one is
    // refused before it is read.
    const std::streamoff size = file.tellg();
    if (size < 0)
        return E_FAIL;
    if (static_cast<unsigned long long>(size) > kMaxProfileEntrySize)
        return HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    std::string text(static_cast<size_t>(size), '\0');
    file.seekg(0);
    file.read(text.data(), size);
    return file.gcount() != size ? E_FAIL : HoldXmlText(text);
}

HRESULT EncoderProfileStore::HoldXmlText(const std::string& text)
{
    // The text ends at its first zero, as a C string does.
    std::unique_ptr<CPSDOM> object(PSLoadFromXml(text.c_str()));
    // Only a profile set is held; a file of another class is refused.
    if (!object || object->GetClassName() != kProfileSetClass)
        return E_FAIL;
    // The class name check above is what makes this static_cast valid; a refused object is freed
    // by its unique_ptr.
    m_profiles.reset(static_cast<CDSLibBEProfilesManager*>(object.release()));
    return m_profiles->GetSchemaVersion() == kValidSchemaVersion ? S_OK : E_INVALIDARG;
}

HRESULT EncoderProfileStore::MakeBuiltInSet()
{
    // Set by the constructor; a failed XML test asks the user but does not change it.
    HRESULT hr = S_OK;
    m_profiles = std::make_unique<CDSLibBEProfilesManager>(&hr, kBuiltInFormatFlag, kBuiltInKind);
    // Writing the set is the test of the XML engine.
    if (PSSaveToXml(m_profiles.get()).empty() && m_prompts.AskYesNo(LoadModuleString(IDS_PROFILE_STORE_ASK_MSXML)))
        m_prompts.OpenAddress(LoadModuleString(IDS_PROFILE_STORE_MSXML_ADDRESS));
    return hr;
}
