// A folder seen as a drive letter of the Wine prefix while the object lives:
// Wine's mount manager is asked for the drive as winecfg asks it, so the
// system answers the drive's type, volume label (the folder's file
// ".windows-label") and capacity.
#pragma once

#include <afx.h>

namespace testsupport {

class MappedDrive
{
public:
    // A free letter from R on; DRIVE_CDROM or DRIVE_FIXED.
    explicit MappedDrive(LPCSTR folder, UINT type = DRIVE_CDROM);
    ~MappedDrive();
    MappedDrive(const MappedDrive&) = delete;
    MappedDrive& operator=(const MappedDrive&) = delete;

    bool IsMapped() const { return m_letter != 0; }
    // The letter without colon ("R").
    CString Letter() const { return CString(m_letter); }
    // "R:\".
    CString Root() const { return Letter() + ":\\"; }

private:
    char m_letter = 0;
};

}  // namespace testsupport
