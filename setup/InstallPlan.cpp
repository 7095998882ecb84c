/*
 * Checks the configured engine version and the operation name, builds the property strings for the
 * engine and words the reinstall question. The functions use only their arguments and share no
 * state, so they can be called in any order. The reinstall flag of both command line builders
 * matters only when the property text is empty.
 */
#include "InstallPlan.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

bool ParseMinimumMsi(const std::string& text, int& version)
{
    // Nine digits reach at most 999999999, which fits an int, so the conversion cannot overflow.
    // Signs and spaces are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // Written before the range test: "149" returns false but leaves 149 in version.
    version = std::atoi(text.c_str());
    return version >= kLowestMinimumMsi;
}

namespace {

bool SameText(const std::string& a, const char* b)
{
    return CompareStringA(MAKELCID(1033, SORT_DEFAULT), NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

}  // namespace

bool IsValidOperation(const std::string& operation, bool isPatch)
{
    if (SameText(operation, "DEFAULT"))
        return true;
    if (isPatch)
        return SameText(operation, "MINPATCH") || SameText(operation, "MAJPATCH");
    return SameText(operation, "INSTALL") || SameText(operation, "INSTALLUPD");
}

bool IsReinstallOperation(const std::string& operation, bool isPatch)
{
    // DEFAULT reinstalls for a patch but not for a package; MAJPATCH gives false.
    if (isPatch)
        return SameText(operation, "MINPATCH") || SameText(operation, "DEFAULT");
    return SameText(operation, "INSTALLUPD");
}

std::string BuildPackageCommandLine(const EngineCommandLine& parts)
{
    std::string line = parts.properties;
    // Given properties replace the default entirely, so nothing is added to them for a reinstall.
    if (line.empty() && parts.reinstall)
        line = "REINSTALL=ALL REINSTALLMODE=vomus";
    if (parts.admin)
        line += " ACTION=ADMIN";
    char tail[64];
    // Only bit 2 of the mask counts: 6 gives SSE2OK=4, 3 gives SSE2OK=0.
    int sse2 = (parts.cpuFeatures & 4u) ? 4 : 0;
    // Language 1031 gives TRANSFORMS=:1031.mst; the colon tells the engine that the transform is
    // stored inside the package.
    if (parts.multiLingual)
        std::snprintf(tail, sizeof tail, " TRANSFORMS=:%d.mst SSE2OK=%d", parts.languageId, sse2);
    else
        std::snprintf(tail, sizeof tail, " SSE2OK=%d", sse2);
    return line + tail;
}

std::string BuildPatchCommandLine(const std::string& properties, bool reinstall)
{
    if (properties.empty() && reinstall)
        return "REINSTALL=ALL REINSTALLMODE=omus";
    return properties;
}

std::string ReinstallQuestion(const std::string& reinstallFormat, const std::string& installedVersion,
                              const std::string& productVersion)
{
    char text[1024];
    // The format takes two strings, installed version first, so it cannot serve when that version
    // is unknown.
    if (installedVersion.empty())
        std::snprintf(text, sizeof text,
                      "This product has been installed before !\nDo you want to (re)install now version %s ?",
                      productVersion.c_str());
    else
        std::snprintf(text, sizeof text, reinstallFormat.c_str(), installedVersion.c_str(), productVersion.c_str());
    return text;
}
