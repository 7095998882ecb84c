/*
 * Carries one run of setup from the command line to the exit code. Run calls the steps in a fixed
 * order and stops at the first that returns false; each leaves its findings in members that later
 * steps read, such as the mode, the patch flag, the package path and the language. The package
 * comes from a download, from setup's own resources or from the folder of setup, and is then given
 * to msi.dll as a patch or as an install. The progress window serves as display and as the source
 * of cancellation, and m_status holds what Run returns.
 */
#include "SetupRun.h"

#include "CommandLine.h"
#include "DebugOut.h"
#include "EngineUi.h"
#include "EngineUpgrade.h"
#include "InstallPlan.h"
#include "LanguageDialog.h"
#include "Messages.h"
#include "PackageDigest.h"
#include "PackageDownload.h"
#include "PackageTrust.h"
#include "SetupIds.h"
#include "SetupResource.h"
#include "SystemChecks.h"

#include <cstdlib>

namespace {

const int kUiLevelNone = 2;  // INSTALLUILEVEL_NONE
const int kUiLevelFull = 5;  // INSTALLUILEVEL_FULL

int UserUiLanguage()
{
    using GetLanguage = LANGID(WINAPI*)();
    // Looked up at run time, so setup also starts where kernel32.dll lacks the function; the
    // language is then 1033.
    auto get = reinterpret_cast<GetLanguage>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetUserDefaultUILanguage")));
    int language = get ? get() : 1033;
    DebugOut("[Info] UserDefaultUILanguage --> %d\n", language);
    return language;
}

bool FileExists(const std::string& path)
{
    // A folder of that name counts as no file, and so does a path whose attributes cannot be read.
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Closes an msi.dll handle when it goes.
class MsiHandle
{
public:
    // Keeps a reference, so the engine object must outlive the handle.
    explicit MsiHandle(const MsiEngine& msi) : m_msi(msi) {}
    ~MsiHandle()
    {
        if (m_handle)
            m_msi.CloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;
    // Lets the object stand where an msi.dll function returns a handle. It does not close one
    // already held, so each object is good for one call.
    MSIHANDLE* operator&() { return &m_handle; }
    operator MSIHANDLE() const { return m_handle; }

private:
    const MsiEngine& m_msi;
    MSIHANDLE m_handle = 0;
};

}  // namespace

SetupRun::SetupRun(HINSTANCE instance, const char* commandLine)
    : m_instance(instance), m_commandLine(commandLine ? commandLine : "")
{
}

SetupRun::~SetupRun()
{
    // The mutex stays held after Run until the object goes, which keeps a second setup out for the
    // whole run.
    if (m_mutex)
        CloseHandle(m_mutex);
}

DWORD SetupRun::Run()
{
    // The order matters: each step relies on members set by those before it, and && skips the rest
    // after the first false. False need not mean failure, since a completed signature check also
    // ends the run here.
    if (Prepare() && CheckSystem() && ReadPackageSettings() && CheckEngine() && PreparePackage() && LoadEngine()) {
        if (m_isPatch)
            ApplyPatch();
        else
            InstallPackage();
    }
    // Reached on every outcome. The package files may go only now, because the engine reads them
    // during the install.
    m_progress.Destroy();
    m_carriedPackage.Remove();
    m_downloadedPackage.Remove();
    DebugOut("[Info] Setup exit code is %d\n", static_cast<int>(m_status));
    return m_status;
}

// Steps 1 to 7: folders, languages, processor, mode.
bool SetupRun::Prepare()
{
    m_tempFolder = TemporaryFolder();

    // The user's language is the default; a single id in LANGUAGES or the choice in the language
    // dialog replaces it.
    m_languageId = UserUiLanguage();
    m_languagesStatus = ReadSetupResource(nullptr, "LANGUAGES", m_languages);
    m_status = m_languagesStatus;
    if (m_languagesStatus == ERROR_OUTOFMEMORY)
        ShowOutOfMemory(Owner());
    // Four characters are taken as one language id, so "1033" sets 1033 without asking. A longer
    // list makes the run multilingual; a missing or shorter one leaves the user's language.
    if (m_languagesStatus == 0 && m_languages.size() == 4)
        m_languageId = std::atoi(m_languages.c_str());
    else if (m_languagesStatus == 0 && m_languages.size() > 4)
        m_multiLingual = true;

    m_cpuFeatures = FillCpuRecord(&m_cpu);
    m_caption = LoadSetupString(IDS_CAPTION);

    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (length == 0)
        return Fail(GetLastError());
    // GetModuleFileNameA returns the buffer size when the path did not fit, so a length of
    // MAX_PATH means a cut path.
    if (length >= MAX_PATH) {
        // Cut short, it would name some other file.
        ShowErrorWithInsert(Owner(), IDS_INVALID_PATH, std::string(path, MAX_PATH - 1).c_str());
        return Fail(ERROR_FILENAME_EXCED_RANGE);
    }
    m_setupPath.assign(path, length);

    SetupMode mode = ClassifyCommandLine(m_commandLine.c_str());
    m_mode = mode;
    // The level also decides IsWindowed: every mode but Quiet shows setup's own window during the
    // install.
    m_uiLevel = mode == SetupMode::Quiet ? kUiLevelNone : kUiLevelFull;
    // A signature check is the whole run: its code, 0 included, becomes the exit code and false
    // keeps the later steps from starting.
    if (mode == SetupMode::Verify) {
        m_status = VerifyCommandLine(m_setupPath.c_str(), m_commandLine.c_str());
        if (m_status == ERROR_BAD_ARGUMENTS)
            ShowUsage(Owner());
        return false;
    }
    if (mode == SetupMode::Usage) {
        ShowUsage(Owner());
        return Fail(m_languagesStatus);
    }
    if (m_multiLingual) {
        // The dialog works on a copy, so the language changes only when the user accepts.
        LanguageChoice choice{m_languages, m_languageId};
        if (!ShowLanguageDialog(m_instance, choice)) {
            DebugOut("[Info] User canceled setup!!!\n");
            return Fail(ERROR_INSTALL_USEREXIT);
        }
        m_languageId = choice.languageId;
    }
    return true;
}

// Steps 8 and 9: the progress window, the platform, one setup at a time.
bool SetupRun::CheckSystem()
{
    // The result is not needed: without a window the text calls return -1, which no step takes for
    // a cancel.
    m_progress.Create(m_instance, nullptr, m_caption.c_str());
    if (!IsSupportedPlatform()) {
        ShowError(Owner(), IDS_UNSUPPORTED_PLATFORM);
        return Fail(ERROR_INSTALL_FAILURE);
    }
    // A nonzero answer means that the mutex could not be taken, and the run ends as already
    // running.
    if (AcquireSetupMutex(m_mutex))
        return Fail(ERROR_INSTALL_ALREADY_RUNNING);
    return true;
}

// Steps 10 to 14: operation, product, package name, version, arguments and
// the lowest engine version.
bool SetupRun::ReadPackageSettings()
{
    // OPERATION and PRODUCTNAME have defaults; the package name, ProductVersion and MINIMUM_MSI
    // must be there, or the run ends with a message.
    if (ReadSetupResource(nullptr, "OPERATION", m_operation) != 0)
        m_operation = "DEFAULT";
    if (ReadSetupResource(nullptr, "PRODUCTNAME", m_productName) != 0)
        m_productName = LoadSetupString(IDS_DEFAULT_PRODUCT);
    // Only 1 means cancelled; -1 for a window not shown lets the run go on.
    if (m_progress.SetStatusText(FormatSetupString(IDS_STATUS_PREPARING, m_productName.c_str()).c_str()) == 1) {
        ShowCancelled(Owner());
        return Fail(ERROR_INSTALL_USEREXIT);
    }

    // The resource that is present decides the kind of run: DATABASE makes it an install, PATCH a
    // patch. This has to be settled before the administrative arguments are parsed, as their form
    // depends on it.
    if (ReadSetupResource(nullptr, "DATABASE", m_packageName) != 0) {
        m_isPatch = true;
        if (ReadSetupResource(nullptr, "PATCH", m_packageName) != 0) {
            ShowMissingResource(Owner(), "DATABASE");
            return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        }
    }
    if (ReadSetupResource(nullptr, "ProductVersion", m_productVersion) != 0) {
        ShowMissingResource(Owner(), "ProductVersion");
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    }

    if (m_mode == SetupMode::Admin && ParseAdminArguments(m_isPatch, m_commandLine.c_str(), m_adminImage) != 0) {
        ShowUsage(Owner());
        return Fail(ERROR_BAD_ARGUMENTS);
    }

    std::string minimum;
    if (ReadSetupResource(nullptr, "MINIMUM_MSI", minimum) != 0) {
        ShowMissingResource(Owner(), "MINIMUM_MSI");
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    // The message shows both the rejected text and the lowest version accepted.
    if (!ParseMinimumMsi(minimum, m_minimumMsi)) {
        ShowErrorWithValue(Owner(), IDS_INVALID_MSI_VERSION, minimum.c_str(), kLowestMinimumMsi);
        return Fail(ERROR_INVALID_PARAMETER);
    }
    DebugOut("[Resource] Minimum Msi Value = %d\n", m_minimumMsi);
    return true;
}

// Steps 15 and 16: the engine's version, the operation.
bool SetupRun::CheckEngine()
{
    // Comes before LoadEngine, so that msi.dll is loaded only once a needed upgrade is done. The
    // result is 0 when the run may go on, else the exit code.
    DWORD upgrade = UpgradeEngineWhenNeeded(m_instance, m_progress, m_caption.c_str(), m_setupPath.c_str(),
                                            static_cast<DWORD>(m_minimumMsi));
    if (upgrade != 0)
        return Fail(upgrade);

    // Which operations are valid depends on m_isPatch, set by ReadPackageSettings.
    if (!IsValidOperation(m_operation, m_isPatch)) {
        DebugOut(m_isPatch ? "[Error] Operation %s is not valid for a patch\n"
                           : "[Error] Operation %s is not valid for a package\n",
                 m_operation.c_str());
        ShowErrorWithText(Owner(), IDS_INVALID_OPERATION, m_operation.c_str());
        return Fail(ERROR_INVALID_PARAMETER);
    }
    // Only a first answer for a package: AskReinstall takes it back when the product turns out not
    // to be installed.
    m_reinstall = IsReinstallOperation(m_operation, m_isPatch);
    return true;
}

// Steps 17 and 18: the package the engine gets, the properties.
bool SetupRun::PreparePackage()
{
    std::string baseUrl;
    // A BASEURL goes before the other sources: with one, neither the carried package nor one
    // beside setup is looked at, and a failed download ends the run.
    if (ReadSetupResource(nullptr, "BASEURL", baseUrl) == 0) {
        DWORD status = DownloadPackage(m_progress, m_setupPath.c_str(), m_tempFolder.c_str(), baseUrl.c_str(),
                                       m_packageName.c_str(), m_downloadedPackage);
        if (status != 0)
            return Fail(status);
        m_packagePath = m_downloadedPackage.Path();
    } else if (!PrepareLocalPackage()) {
        return false;
    }
    // The properties are optional; without them the engine's command line is built from the other
    // settings.
    if (ReadSetupResource(nullptr, "PROPERTIES", m_properties) != 0)
        m_properties.clear();
    // The windowed run shows the install in the same window.
    if (!IsWindowed())
        m_progress.Destroy();
    return true;
}

// The package carried by setup, written where only setup can change it, or
// else the one beside setup.
bool SetupRun::PrepareLocalPackage()
{
    std::string bytes;
    // Three outcomes: 0 means that setup carries the package, a resource that cannot be loaded
    // ends the run, and no such resource leads on to the file beside setup.
    DWORD carried = ReadSetupResourceBytes(nullptr, "BINARY", bytes);
    if (carried == ERROR_RESOURCE_DATA_NOT_FOUND) {
        ShowErrorWithInsert(Owner(), IDS_PACKAGE_NOT_FOUND, m_packageName.c_str());
        return Fail(carried);
    }
    if (carried == 0) {
        if (m_progress.SetActionText(FormatSetupString(IDS_COPYING_PACKAGE, m_packageName.c_str()).c_str()) == 1) {
            ShowCancelled(Owner());
            return Fail(ERROR_INSTALL_USEREXIT);
        }
        // The digest, the write and the check of what was written.
        m_progress.SetRange(static_cast<DWORD>(3 * PieceCount(bytes.size())));
        // Checked in memory first, so a damaged package is never written to disk.
        if (!IsCarriedPackageWhole(bytes))
            return false;
        DWORD error = m_carriedPackage.Write(m_tempFolder, m_packageName, bytes, PieceDoneInProgress());
        if (error == ERROR_INSTALL_USEREXIT) {
            ShowCancelled(Owner());
            return Fail(error);
        }
        if (error != 0) {
            ShowErrorWithInsert(Owner(), IDS_INVALID_PATH, (m_tempFolder + m_packageName).c_str());
            return Fail(error);
        }
        m_packagePath = m_carriedPackage.Path();
        return true;
    }

    // The folder is cut after its last backslash: "C:\dl\setup.exe" with the package "app.msi"
    // gives "C:\dl\app.msi". Without a backslash, npos + 1 is 0 and the name stands alone.
    std::string beside = m_setupPath.substr(0, m_setupPath.find_last_of('\\') + 1) + m_packageName;
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(beside.c_str(), MAX_PATH, full, nullptr);
    // A buffer that is too small makes GetFullPathNameA return the size it needs, so this test
    // also catches a path that did not fit. For that kMaxPackagePath must not exceed MAX_PATH.
    if (length == 0 || length >= kMaxPackagePath) {
        // Read before the message box, which clears it.
        DWORD error = length == 0 ? GetLastError() : ERROR_FILENAME_EXCED_RANGE;
        ShowErrorWithInsert(Owner(), IDS_INVALID_PATH, beside.c_str());
        // A last error of 0 would let the failed run end as a success, so it is replaced.
        return Fail(error ? error : ERROR_BAD_PATHNAME);
    }
    m_packagePath.assign(full, length);
    if (!FileExists(m_packagePath)) {
        ShowErrorWithInsert(Owner(), IDS_PACKAGE_NOT_FOUND, m_packagePath.c_str());
        return Fail(ERROR_FILE_NOT_FOUND);
    }
    // Makes InstallPackage test that the engine can read the file as a database before it installs
    // it.
    m_packageBeside = true;
    return true;
}

// The carried package must have the digest the build made of it: the engine
// may crash on a damaged one.
bool SetupRun::IsCarriedPackageWhole(const std::string& bytes)
{
    std::string digest;
    // A carried package without its digest is refused, the same as one that does not match.
    if (ReadSetupResource(nullptr, kPackageDigestResource, digest) != 0) {
        ShowMissingResource(Owner(), kPackageDigestResource);
        return Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    // The callback moves the bar by a piece and can stop the work, so a cancel comes back here as
    // a status of its own.
    DWORD checked = CheckDigest(bytes, digest, PieceDoneInProgress());
    if (checked == ERROR_INSTALL_USEREXIT) {
        ShowCancelled(Owner());
    } else if (checked == ERROR_INSTALL_PACKAGE_INVALID) {
        DebugOut("[Error] The package %s does not have the digest %s\n", m_packageName.c_str(), digest.c_str());
        ShowErrorWithInsert(Owner(), IDS_PACKAGE_DAMAGED, m_packageName.c_str());
    } else if (checked != 0) {
        ShowError(Owner(), IDS_INTERNAL_ERROR);
    }
    // Fail is reached only for a nonzero status, after the message that fits it.
    return checked == 0 || Fail(checked);
}

// Moves the progress bar by a piece of work and serves the window; false once
// the user cancelled.
PieceDone SetupRun::PieceDoneInProgress()
{
    // Advance serves the message queue, so a press of Cancel is seen by the test right after it.
    // The function holds this object's address and must not outlive it.
    return [this] {
        m_progress.Advance(1);
        return !m_progress.IsCancelled();
    };
}

// Steps 19 to 21: msi.dll, the log, the UI level.
bool SetupRun::LoadEngine()
{
    if (!m_msi.Load()) {
        ShowError(Owner(), IDS_UPGRADE_FAILED);
        return Fail(ERROR_INSTALL_FAILURE);
    }

    std::string logPath = m_tempFolder + "install.log";
    std::string logging;
    DWORD logMode = 0;
    // The status is kept because AskReinstall uses it for the exit code of a cancel. A value other
    // than the three below leaves logging off.
    m_loggingStatus = ReadSetupResource(nullptr, "LOGGING", logging);
    if (m_loggingStatus == 0) {
        if (logging == "verbose")
            logMode = INSTALLLOGMODE_VERBOSE;
        else if (logging == "error")
            logMode = INSTALLLOGMODE_ERROR;
        else if (logging == "info")
            logMode = INSTALLLOGMODE_INFO;
    }
    // The high bit tells that Shift is down at this moment. It wins over the LOGGING resource and
    // also turns on a log that the resource did not ask for.
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) {
        DebugOut("[Info] Setting logging to verbose ...\n");
        logMode = INSTALLLOGMODE_VERBOSE;
    }
    // The path is tested only when a log is wanted, so a run without one does not fail over a long
    // or missing temporary folder.
    if (logMode != 0) {
        if (m_tempFolder.empty() || logPath.size() > kMaxLogPath) {
            ShowErrorWithInsert(Owner(), IDS_INVALID_PATH, logPath.c_str());
            return Fail(ERROR_FILENAME_EXCED_RANGE);
        }
        m_msi.EnableLogByOrdinal(logMode, logPath.c_str(), INSTALLLOGATTRIBUTES_APPEND);
    }

    DebugOut("[Info] Setting Internal UI level to %d\n", m_uiLevel);
    m_msi.SetInternalUI(static_cast<INSTALLUILEVEL>(m_uiLevel), nullptr);
    if (IsWindowed()) {
        // The engine keeps the raw pointer it gets here and passes it to the handler with each
        // message. The object is a member so that it is still there during the install that
        // follows.
        m_engineUi = std::make_unique<EngineUi>(m_progress, m_caption);
        m_msi.SetExternalUI(EngineUi::Handler, EngineUi::kMessages, m_engineUi.get());
    }
    return true;
}

bool SetupRun::IsWindowed() const
{
    return m_uiLevel == kUiLevelFull;
}

// The progress window tells that the engine is at work; false (after the
// message) when the user already cancelled.
bool SetupRun::ShowInstalling()
{
    // In a quiet run the window is already gone, so the answer is -1 and the install goes on
    // without it.
    if (m_progress.SetStatusText(FormatSetupString(IDS_STATUS_INSTALLING, m_productName.c_str()).c_str()) == 1) {
        ShowCancelled(Owner());
        m_status = ERROR_INSTALL_USEREXIT;
        return false;
    }
    // Clears what the earlier steps left: the action text, and with the range of 0 the bar's
    // position and counts.
    m_progress.SetActionText("");
    m_progress.SetRange(0);
    return true;
}

// Step 22.
void SetupRun::ApplyPatch()
{
    // The patch command line is made of the properties and the reinstall flag alone; language and
    // processor features go only into that of an install.
    std::string commandLine = BuildPatchCommandLine(m_properties, m_reinstall);
    if (m_properties.empty() && m_reinstall)
        DebugOut("[Info] Reinstalling the patched product: %s\n", commandLine.c_str());
    if (!ShowInstalling())
        return;
    UINT result;
    // An administrative run patches the network image named on the command line; otherwise no
    // target is named and the engine finds the installed product through the patch.
    if (m_mode == SetupMode::Admin)
        result = m_msi.ApplyPatch(m_packagePath.c_str(), m_adminImage.c_str(), INSTALLTYPE_NETWORK_IMAGE,
                                  commandLine.c_str());
    else
        result = m_msi.ApplyPatch(m_packagePath.c_str(), nullptr, INSTALLTYPE_DEFAULT, commandLine.c_str());
    DebugOut("[Info] MsiApplyPatch returned %d\n", static_cast<int>(result));
    // ReportEnd comes before the status is stored; the exit code is the engine's result unchanged,
    // also when it asks for a restart.
    ReportEnd(result);
    m_status = result;
}

// Step 23.
void SetupRun::InstallPackage()
{
    // No digest covers a package beside setup; one the engine cannot read as a
    // database may crash it in the install.
    if (m_packageBeside && ProductCodeOfPackage().empty()) {
        ShowErrorWithInsert(Owner(), IDS_PACKAGE_DAMAGED, m_packagePath.c_str());
        m_status = ERROR_INSTALL_PACKAGE_INVALID;
        return;
    }
    // Has to come before the command line is built, since AskReinstall may clear m_reinstall. When
    // the user declines, it has already set m_status.
    if (m_reinstall && !AskReinstall())
        return;

    // m_languageId is by now the final one: the user's, the single one listed or the one chosen.
    EngineCommandLine parts;
    parts.properties = m_properties;
    parts.reinstall = m_reinstall;
    parts.admin = m_mode == SetupMode::Admin;
    parts.multiLingual = m_multiLingual;
    parts.languageId = m_languageId;
    parts.cpuFeatures = m_cpuFeatures;
    std::string commandLine = BuildPackageCommandLine(parts);

    if (!ShowInstalling())
        return;
    UINT result = m_msi.InstallProduct(m_packagePath.c_str(), commandLine.c_str());
    DebugOut("[Info] MsiInstallProduct returned %d\n", static_cast<int>(result));
    ReportEnd(result);
    m_status = result;
}

// The engine's failure in words; in the windowed run also the end of an
// install and a failure the engine ended with silently.
void SetupRun::ReportEnd(UINT result)
{
    // The window goes first, so that it does not stand beside the closing message with an
    // unfinished bar.
    m_progress.Destroy();
    if (result != 0)
        ReportInstallResult(m_msi.Module(), Owner(), m_caption.c_str(), result);
    if (!IsWindowed())
        return;
    // Both codes mean that the product is installed; the second only needs a restart, and the text
    // says so.
    if (result == 0 || result == ERROR_SUCCESS_REBOOT_REQUIRED) {
        UINT text = result == 0 ? IDS_INSTALLED : IDS_INSTALLED_RESTART;
        MessageBoxA(Owner(), FormatSetupString(text, m_productName.c_str()).c_str(), m_caption.c_str(),
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Keeps the user from being told twice: nothing is added when a restart has begun, when
    // ReportInstallResult had a text to show or when the engine's own error was displayed.
    // m_engineUi is valid here because LoadEngine creates it in every windowed run, and other runs
    // have returned above.
    if (result == ERROR_SUCCESS_REBOOT_INITIATED || InstallResultText(m_msi.Module(), result).shown ||
        m_engineUi->ToldError())
        return;
    if (result == ERROR_INSTALL_USEREXIT)
        ShowCancelled(Owner());
    else
        ShowErrorWithNumber(Owner(), IDS_ENGINE_ERROR, static_cast<int>(result));
}

std::string SetupRun::ProductCodeOfPackage()
{
    // Destroyed in reverse order, so the record and the view are closed before their database, on
    // the early returns too.
    MsiHandle database(m_msi), view(m_msi), record(m_msi);
    // Each call needs the handle from the one before, and || stops at the first failure. A package
    // without a ProductCode row fails in ViewFetch, so an empty result stands for an unreadable
    // database as well as a missing code.
    if (m_msi.OpenDatabase(m_packagePath.c_str(), MSIDBOPEN_READONLY, &database) != 0 ||
        m_msi.DatabaseOpenView(database, "SELECT `Value` FROM `Property` WHERE `Property`='ProductCode'", &view) != 0 ||
        m_msi.ViewExecute(view, 0) != 0 || m_msi.ViewFetch(view, &record) != 0)
        return {};
    // A product code is a GUID in braces, 38 characters, and fits with its terminating zero.
    char code[40] = {};
    DWORD size = sizeof code;
    if (m_msi.RecordGetString(record, 1, code, &size) != 0)
        return {};
    return code;
}

// False when the user declines to install over the installed product.
bool SetupRun::AskReinstall()
{
    std::string productCode = ProductCodeOfPackage();
    // Without a code the installed product cannot be looked up, so the run goes on as a first
    // install and asks nothing.
    if (productCode.empty()) {
        DebugOut("[Info] Unable to process product code. Will treat as first time install...\n");
        m_reinstall = false;
        return true;
    }
    INSTALLSTATE state = m_msi.QueryProductState(productCode.c_str());
    // Only these two states count as an existing product; any other one turns the reinstall into a
    // first install.
    if (state != INSTALLSTATE_ADVERTISED && state != INSTALLSTATE_DEFAULT) {
        DebugOut("[Info] The product code '%s' is unknown. Will use first time install logic...\n",
                 productCode.c_str());
        m_reinstall = false;
        return true;
    }
    char installed[20] = {};
    // Goes in as the buffer's size in characters and comes back as the length of the version.
    DWORD size = sizeof installed;
    // An unknown version is no reason to stop: the question is then built with an empty one.
    if (m_msi.GetProductInfo(productCode.c_str(), INSTALLPROPERTY_VERSIONSTRING, installed, &size) != 0)
        installed[0] = '\0';
    DebugAlways("[Info] Product version " + m_productVersion + "\n");
    std::string question = ReinstallQuestion(LoadSetupString(IDS_REINSTALL_QUESTION), installed, m_productVersion);
    // Closing the box or pressing Escape also gives IDCANCEL, so only OK leads on to the install.
    if (MessageBoxA(nullptr, question.c_str(), "Attention", MB_OKCANCEL) == IDCANCEL) {
        // The status of the LOGGING read when it failed; a cancel never ends
        // with 0.
        m_status = m_loggingStatus != 0 ? m_loggingStatus : ERROR_INSTALL_USEREXIT;
        return false;
    }
    return true;
}
