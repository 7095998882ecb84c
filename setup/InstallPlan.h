// The decisions of an installation that need no system: the lowest engine
// version, the operation, the engine's command line, the reinstall question.
#pragma once

#include <string>

// The lowest engine version setup accepts as MINIMUM_MSI.
constexpr int kLowestMinimumMsi = 150;

// MINIMUM_MSI as a number: digits only and at least kLowestMinimumMsi; false
// otherwise.
bool ParseMinimumMsi(const std::string& text, int& version);

// Whether the operation is valid for a package or for a patch (letter case
// ignored).
bool IsValidOperation(const std::string& operation, bool isPatch);

// Whether the operation installs over an existing product.
bool IsReinstallOperation(const std::string& operation, bool isPatch);

struct EngineCommandLine
{
    std::string properties;  // PROPERTIES, empty when missing
    bool reinstall = false;
    bool admin = false;
    bool multiLingual = false;
    int languageId = 1033;
    unsigned cpuFeatures = 0;  // reported mask of the processor record
};

// The command line for MsiInstallProductA.
std::string BuildPackageCommandLine(const EngineCommandLine& parts);

// The command line for MsiApplyPatchA.
std::string BuildPatchCommandLine(const std::string& properties, bool reinstall);

// The question asked before installing over an installed product; the
// installed version may be empty when it could not be read. reinstallFormat is
// string 40 of setup's table.
std::string ReinstallQuestion(const std::string& reinstallFormat, const std::string& installedVersion,
                              const std::string& productVersion);
