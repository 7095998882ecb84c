// The table of contents through the MCI "cdaudio" device.
#include "CDDB.h"

#include <mmsystem.h>

namespace {

// An open MCI device, closed when it goes.
class MciDevice
{
public:
    // Returns the MCI error code, 0 for success. The id is kept only on success, so the destructor
    // sends no close for a device that did not open.
    DWORD Open(const char* drive)
    {
        MCI_OPEN_PARMSA open{};
        open.lpstrDeviceType = "cdaudio";
        DWORD flags = MCI_OPEN_TYPE | MCI_OPEN_SHAREABLE;
        if (drive) {
            open.lpstrElementName = drive;
            flags |= MCI_OPEN_ELEMENT;
        }
        const DWORD error = mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open));
        if (error == 0)
            m_id = open.wDeviceID;
        return error;
    }
    ~MciDevice()
    {
        if (m_id)
            mciSendCommandA(m_id, MCI_CLOSE, 0, 0);
    }
    MCIDEVICEID Id() const { return m_id; }

private:
    MCIDEVICEID m_id = 0;
};

// MCI packs the minute into the lowest byte, then the second, then the frame: 0x001E0A2D is
// 45:10:30.
CCDDBTrackPosition FromMsf(DWORD msf)
{
    return {MCI_MSF_MINUTE(msf), MCI_MSF_SECOND(msf), MCI_MSF_FRAME(msf)};
}

// Track 0 asks about the whole disc; MCI_TRACK is set only for a real track, which counts from 1.
// The value is written even on an error, so the returned code must be tested first.
DWORD Status(MCIDEVICEID id, DWORD item, DWORD track, DWORD& value)
{
    MCI_STATUS_PARMS status{};
    status.dwItem = item;
    status.dwTrack = track;
    DWORD flags = MCI_STATUS_ITEM | (track ? MCI_TRACK : 0);
    const DWORD error = mciSendCommandA(id, MCI_STATUS, flags, reinterpret_cast<DWORD_PTR>(&status));
    value = static_cast<DWORD>(status.dwReturn);
    return error;
}

}  // namespace

// The positions are built in a local vector and handed over at the end, so the caller's vector
// stays empty on each failure.
bool CMciTableOfContents::ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions, DWORD& error)
{
    positions.clear();
    MciDevice device;
    if ((error = device.Open(drive)) != 0)
        return false;
    const MCIDEVICEID id = device.Id();
    MCI_SET_PARMS set{};
    // Must be set before positions and lengths are asked for, because FromMsf can decode only this
    // format.
    set.dwTimeFormat = MCI_FORMAT_MSF;
    if ((error = mciSendCommandA(id, MCI_SET, MCI_SET_TIME_FORMAT, reinterpret_cast<DWORD_PTR>(&set))) != 0)
        return false;
    DWORD count = 0;
    if ((error = Status(id, MCI_STATUS_NUMBER_OF_TRACKS, 0, count)) != 0)
        return false;
    bool audio = false;
    for (DWORD track = 1; track <= count && !audio; ++track) {
        DWORD type = 0;
        if ((error = Status(id, MCI_CDA_STATUS_TYPE_TRACK, track, type)) != 0)
            return false;
        audio = type == MCI_CDA_TRACK_AUDIO;
    }
    // A disc without audio tracks fails with error 0, which tells it from a device failure. An
    // empty disc also ends here, so count is at least 1 below.
    if (!audio)
        return false;
    std::vector<CCDDBTrackPosition> read(count + 1);
    for (DWORD track = 1; track <= count; ++track) {
        DWORD msf = 0;
        if ((error = Status(id, MCI_STATUS_POSITION, track, msf)) != 0)
            return false;
        read[track - 1] = FromMsf(msf);
    }
    DWORD length = 0;
    if ((error = Status(id, MCI_STATUS_LENGTH, count, length)) != 0)
        return false;
    const CCDDBTrackPosition& last = read[count - 1];
    const CCDDBTrackPosition span = FromMsf(length);
    // MCI gives no lead-out, so it is the start of the last track plus its length, and one frame
    // more because MCI reports that length one frame short. The sum is made in frames to get the
    // carries right: 40:00:50 plus 5:10:54 gives 203355 frames, or 45:11:30.
    const int frames = ((last.minute + span.minute) * 60 + last.second + span.second) * 75 + last.frame + span.frame +
                       1;
    read[count] = {frames / 4500, frames / 75 % 60, frames % 75};
    positions = read;
    return true;
}

// A given source stays the caller's and must outlive this object. Only the address of m_mci is
// stored here, as m_mci is constructed after m_toc.
CCDDB::CCDDB(ICDDBTableOfContents* toc) : m_toc(toc ? toc : &m_mci)
{
}

bool CCDDB::ReadToc(const char* drive, std::vector<CCDDBTrackPosition>& positions)
{
    DWORD error = 0;
    const bool read = m_toc->ReadToc(drive, positions, error);
    m_lastError = error;
    // A source may have filled in some tracks before it failed; the caller must not see half a
    // disc.
    if (!read)
        positions.clear();
    return read;
}

bool CCDDB::GetDriveDiscId(const char* drive, DWORD& discId)
{
    std::vector<CCDDBTrackPosition> positions;
    if (!ReadToc(drive, positions))
        return false;
    discId = ComputeDiscId(positions);
    return true;
}
