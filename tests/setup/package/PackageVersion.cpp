/*
 * Edits a Windows Installer package in place through its SQL tables, so that one built package can
 * also serve as its own successor. MakeLaterVersion opens the database in transact mode, reads
 * values with Property, writes them with Run and then stamps the summary information. The edits
 * stay pending in the open database until the commit at the very end, so a step that fails earlier
 * leaves the file as it was.
 */
#include "PackageVersion.h"

#include <windows.h>

#include <msi.h>
#include <msiquery.h>
#include <objbase.h>

#include <cstdio>

namespace setuptest {

namespace {

// Closes an msi handle with its scope.
class MsiHandle
{
public:
    MsiHandle() = default;
    ~MsiHandle()
    {
        if (m_handle)
            MsiCloseHandle(m_handle);
    }
    MsiHandle(const MsiHandle&) = delete;
    MsiHandle& operator=(const MsiHandle&) = delete;
    // Hands out the raw slot for an API to fill. It does not close a handle already held, so use
    // each object for one open call.
    MSIHANDLE* operator&() { return &m_handle; }
    operator MSIHANDLE() const { return m_handle; }

private:
    MSIHANDLE m_handle = 0;
};

// Executing the view is what applies an UPDATE, DELETE or INSERT; there are no rows to fetch.
bool Run(MSIHANDLE database, const std::string& query)
{
    MsiHandle view;
    return MsiDatabaseOpenViewA(database, query.c_str(), &view) == ERROR_SUCCESS &&
           MsiViewExecute(view, 0) == ERROR_SUCCESS;
}

std::string Property(MSIHANDLE database, const char* name)
{
    MsiHandle view;
    MsiHandle record;
    std::string query = std::string("SELECT `Value` FROM `Property` WHERE `Property`='") + name + "'";
    if (MsiDatabaseOpenViewA(database, query.c_str(), &view) != ERROR_SUCCESS ||
        MsiViewExecute(view, 0) != ERROR_SUCCESS || MsiViewFetch(view, &record) != ERROR_SUCCESS)
        return "";
    // Room for 63 characters and the terminator. A GUID in braces takes 38; a longer value makes
    // the read fail and gives "", the same as a missing row.
    char value[64] = {};
    DWORD size = sizeof value;
    return MsiRecordGetStringA(record, 1, value, &size) == ERROR_SUCCESS ? value : "";
}

std::string NewGuid()
{
    GUID guid;
    CoCreateGuid(&guid);
    // The text is 38 characters plus the terminator. The hex digits are upper case because Windows
    // Installer requires that in its codes.
    char text[40];
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
             guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
             guid.Data4[6], guid.Data4[7]);
    return text;
}

}  // namespace

std::string MakeLaterVersion(const std::string& path)
{
    MsiHandle database;
    if (MsiOpenDatabaseA(path.c_str(), MSIDBOPEN_TRANSACT, &database) != ERROR_SUCCESS)
        return "";
    unsigned major = 0, minor = 0, build = 0;
    // "1.4.27" gives 1, 4 and 27 and so becomes "1.4.28". A fourth part is ignored and dropped;
    // "1.4" fills two numbers and fails.
    if (sscanf(Property(database, "ProductVersion").c_str(), "%u.%u.%u", &major, &minor, &build) != 3)
        return "";
    const std::string later = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build + 1);
    // The row that finds the older versions to remove ends below the later
    // version (a key column: replaced, not updated).
    bool ok = Run(database, "UPDATE `Property` SET `Value`='" + later + "' WHERE `Property`='ProductVersion'") &&
              Run(database, "UPDATE `Property` SET `Value`='" + NewGuid() + "' WHERE `Property`='ProductCode'") &&
              Run(database, "DELETE FROM `Upgrade` WHERE `ActionProperty`='WIX_UPGRADE_DETECTED'") &&
              Run(database,
                  "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) VALUES ('" +
                      Property(database, "UpgradeCode") + "', '" + later + "', 1, 'WIX_UPGRADE_DETECTED')");
    // The revision number property holds the package code, by which Windows Installer tells two
    // packages apart. The 1 allows for one changed property, and the summary must be persisted
    // before the commit to be part of it.
    MsiHandle summary;
    ok = ok && MsiGetSummaryInformationA(database, nullptr, 1, &summary) == ERROR_SUCCESS &&
         MsiSummaryInfoSetPropertyA(summary, PIDSI_REVNUMBER, VT_LPSTR, 0, nullptr, NewGuid().c_str()) ==
             ERROR_SUCCESS &&
         MsiSummaryInfoPersist(summary) == ERROR_SUCCESS && MsiDatabaseCommit(database) == ERROR_SUCCESS;
    return ok ? later : "";
}

}  // namespace setuptest
