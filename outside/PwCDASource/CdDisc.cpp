/*
 * Opens an audio CD from a drive or a folder image and reads its raw audio by byte offset.
 * OpenCdDisc tries a CD-ROM drive root through the device first and falls back to the image files.
 * Either way the result is a disc object that owns its open handle or file and lists at least one
 * track. Track positions count sectors from the start of the disc's audio, so a caller multiplies
 * them by the sector size to get the offset for Read.
 */
#include "CdDisc.h"

#include "UniqueHandle.h"

#include <winioctl.h>
#include <ntddcdrm.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace {

constexpr size_t kCdaFileSize = 44;
// Disc addresses count from two seconds (2 x 75 sectors) before sector 0.
constexpr LONG kMsfLeadIn = 150;
constexpr int kSectorsPerRead = 20;

using File = UniqueStdFile;

DWORD ReadLittle32(const BYTE* p)
{
    // The top byte is made unsigned before the shift, since a value of 0x80 or more would not fit
    // an int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

class ImageDisc : public CdDisc
{
public:
    explicit ImageDisc(File data) : m_data(std::move(data)) {}

    bool Read(LONGLONG offset, LONG length, BYTE* buffer) override
    {
        // The file starts at sector 0, so the disc offset is the file offset. A short read counts
        // as failure, though part of the buffer may be filled.
        return _fseeki64(m_data.Get(), offset, SEEK_SET) == 0 &&
               std::fread(buffer, 1, length, m_data.Get()) == static_cast<size_t>(length);
    }

private:
    File m_data;
};

class DriveDisc : public CdDisc
{
public:
    explicit DriveDisc(UniqueKernelHandle device) : m_device(std::move(device)) {}

    bool Read(LONGLONG offset, LONG length, BYTE* buffer) override
    {
        std::vector<BYTE> sectors(kSectorsPerRead * kCdSectorBytes);
        while (length > 0) {
            const LONG first = static_cast<LONG>(offset / kCdSectorBytes);
            const LONG skip = static_cast<LONG>(offset % kCdSectorBytes);
            RAW_READ_INFO request = {};
            // The request counts its offset in sectors of 2048 bytes, although raw sectors of 2352
            // come back. Offset 5000 is sector 2 with 296 bytes to skip, so DiskOffset is 4096.
            request.DiskOffset.QuadPart = static_cast<LONGLONG>(first) * 2048;
            request.SectorCount = kSectorsPerRead;
            request.TrackMode = CDDA;
            DWORD returned = 0;
            if (!DeviceIoControl(m_device.Get(), IOCTL_CDROM_RAW_READ, &request, sizeof(request), sectors.data(),
                                 static_cast<DWORD>(sectors.size()), &returned, nullptr) ||
                returned <= static_cast<DWORD>(skip))
                return false;
            const LONG take = std::min<LONG>(length, static_cast<LONG>(returned) - skip);
            std::memcpy(buffer, sectors.data() + skip, take);
            buffer += take;
            offset += take;
            length -= take;
        }
        return true;
    }

private:
    UniqueKernelHandle m_device;
};

// The address holds minute, second and frame in bytes 1 to 3: 00:02:00 is sector 0 and 01:00:00 is
// sector 4350.
LONG MsfToSector(const UCHAR address[4])
{
    return (address[1] * 60 + address[2]) * kCdSectorsPerSecond + address[3] - kMsfLeadIn;
}

std::unique_ptr<CdDisc> OpenDrive(const std::wstring& root)
{
    // "D:\" becomes "\\.\D:". The backslash at the end must go, as with it the name would mean the
    // root folder and not the device.
    const std::wstring device = L"\\\\.\\" + root.substr(0, 2);
    UniqueKernelHandle handle(CreateFileW(device.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    if (!handle)
        return nullptr;
    // The disc takes over the handle on the next line; this plain copy serves the request below
    // and is not closed here.
    const HANDLE opened = handle.Get();
    auto disc = std::make_unique<DriveDisc>(std::move(handle));
    CDROM_TOC toc = {};
    DWORD returned = 0;
    if (!DeviceIoControl(opened, IOCTL_CDROM_READ_TOC, nullptr, 0, &toc, sizeof(toc), &returned, nullptr))
        return nullptr;
    const int count = toc.LastTrack - toc.FirstTrack + 1;
    // The entry after the last track is the lead-out, so index + 1 also gives the end of the last
    // track. The second condition keeps it inside the array.
    for (int index = 0; index < count && index + 1 < MAXIMUM_NUMBER_TRACKS; ++index) {
        const TRACK_DATA& track = toc.TrackData[index];
        // This control bit marks a data track, which has no audio to play.
        if (track.Control & 0x04)
            continue;
        CdTrack entry;
        entry.number = track.TrackNumber;
        entry.startSector = MsfToSector(track.Address);
        entry.sectors = MsfToSector(toc.TrackData[index + 1].Address) - entry.startSector;
        disc->tracks.push_back(entry);
    }
    if (disc->tracks.empty())
        return nullptr;
    return disc;
}

std::unique_ptr<CdDisc> OpenImage(const std::wstring& folder)
{
    File data(_wfopen((folder + L"CDAudio.pcm").c_str(), L"rb"));
    if (!data)
        return nullptr;
    if (_fseeki64(data.Get(), 0, SEEK_END) != 0)
        return nullptr;
    // An incomplete sector at the end of the file is not counted.
    const LONGLONG discSectors = _ftelli64(data.Get()) / kCdSectorBytes;
    auto disc = std::make_unique<ImageDisc>(std::move(data));
    // Stops at the first number that is missing or unreadable, so later track files are not looked
    // at.
    for (int number = 1; number <= 99; ++number) {
        wchar_t name[16];
        std::swprintf(name, std::size(name), L"Track%02d.cda", number);
        CdTrack track;
        if (!ReadCdaFile(folder + name, track))
            break;
        // A damaged track file cannot reach past the disc's sectors.
        track.startSector = static_cast<LONG>(std::min<LONGLONG>(track.startSector, discSectors));
        // The start is cut first, so the difference cannot be negative. In an image of 1000
        // sectors, a track of 300 from 900 keeps 100, and one that starts at 1200 stays listed
        // with none.
        track.sectors = static_cast<LONG>(std::min<LONGLONG>(track.sectors, discSectors - track.startSector));
        disc->tracks.push_back(track);
    }
    if (disc->tracks.empty())
        return nullptr;
    return disc;
}

}  // namespace

bool ReadCdaFile(const std::wstring& path, CdTrack& track)
{
    File file(_wfopen(path.c_str(), L"rb"));
    BYTE bytes[kCdaFileSize];
    if (!file || std::fread(bytes, 1, sizeof(bytes), file.Get()) != sizeof(bytes))
        return false;
    if (std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "CDDAfmt ", 8) != 0)
        return false;
    track.number = bytes[22] | (bytes[23] << 8);
    // Fields past the largest LONG are damaged: they are cut to it.
    const DWORD largest = static_cast<DWORD>(std::numeric_limits<LONG>::max());
    track.startSector = static_cast<LONG>(std::min(ReadLittle32(bytes + 28), largest));
    track.sectors = static_cast<LONG>(std::min(ReadLittle32(bytes + 32), largest));
    return track.number > 0 && track.sectors > 0;
}

std::unique_ptr<CdDisc> OpenCdDisc(const std::wstring& folder)
{
    std::wstring base = folder;
    if (!base.empty() && base.back() != L'\\')
        base += L'\\';
    const bool driveRoot = base.size() == 3 && base[1] == L':';
    // When the drive cannot be opened or lists no audio track, control goes on to the image.
    if (driveRoot && GetDriveTypeW(base.c_str()) == DRIVE_CDROM) {
        if (auto disc = OpenDrive(base))
            return disc;
    }
    // A folder image, also at the root of a drive that answers no CD-ROM
    // requests (a folder that Wine shows as a CD-ROM drive).
    return OpenImage(base);
}
