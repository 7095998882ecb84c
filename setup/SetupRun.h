// One run of setup, the steps of WinMain in order: checks, the engine, the
// package, the install.
#pragma once

#include "CommandLine.h"
#include "CpuProbe.h"
#include "EngineUi.h"
#include "MsiEngine.h"
#include "PackageFile.h"
#include "SetupProgressUi.h"

#include <windows.h>
#include <memory>
#include <string>

class SetupRun
{
public:
    SetupRun(HINSTANCE instance, const char* commandLine);
    ~SetupRun();
    SetupRun(const SetupRun&) = delete;
    SetupRun& operator=(const SetupRun&) = delete;

    // The exit code of setup.
    DWORD Run();

private:
    // Each step returns false when setup ends (m_status then holds the exit
    // code).
    bool Prepare();
    bool CheckSystem();
    bool ReadPackageSettings();
    bool CheckEngine();
    bool PreparePackage();
    bool PrepareLocalPackage();
    bool IsCarriedPackageWhole(const std::string& bytes);
    PieceDone PieceDoneInProgress();
    bool LoadEngine();
    void ApplyPatch();
    void InstallPackage();
    bool AskReinstall();
    bool ShowInstalling();
    void ReportEnd(UINT result);
    // Not quiet: the engine's full UI level, setup's windows throughout.
    bool IsWindowed() const;
    std::string ProductCodeOfPackage();

    bool Fail(DWORD status)
    {
        m_status = status;
        return false;
    }
    HWND Owner() const { return m_progress.GetWindow(); }

    HINSTANCE m_instance;
    std::string m_commandLine;
    DWORD m_status = 0;
    DWORD m_languagesStatus = 0;
    DWORD m_loggingStatus = 0;
    std::string m_tempFolder;
    std::string m_setupPath;
    std::string m_caption;
    std::string m_languages;
    int m_languageId = 1033;
    bool m_multiLingual = false;
    CpuRecord m_cpu = {};
    uint32_t m_cpuFeatures = 0;
    SetupMode m_mode = SetupMode::None;
    int m_uiLevel = 5;
    std::string m_operation;
    std::string m_productName;
    std::string m_packageName;
    bool m_isPatch = false;
    bool m_reinstall = false;
    bool m_packageBeside = false;
    std::string m_productVersion;
    std::string m_adminImage;
    int m_minimumMsi = 0;
    std::string m_properties;
    std::string m_packagePath;
    HANDLE m_mutex = nullptr;
    SetupProgressUi m_progress;
    HeldPackage m_carriedPackage;
    HeldPackage m_downloadedPackage;
    MsiEngine m_msi;
    std::unique_ptr<EngineUi> m_engineUi;
};
