/*
 * Remembers measured audio sizes by path and trusts a remembered one only while the file's length
 * and write time both match.
 */
#include "BurnAudioSizes.h"

#include "CutlaneBurnerGrabber.h"

uint64_t MeasureBurnAudio(LPCSTR path)
{
    Cutlane::BurnerGrabber sizer(nullptr);
    return sizer.GetWAVSize(path);
}

uint64_t BurnAudioSizes::SizeOf(LPCSTR path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    // Without attributes a later change could not be noticed, so the old entry is dropped and the
    // new result is not stored.
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        m_measured.erase(path);
        return m_measure(path);
    }
    const uint64_t length = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    const auto known = m_measured.find(path);
    if (known != m_measured.end() && known->second.length == length &&
        CompareFileTime(&known->second.written, &data.ftLastWriteTime) == 0)
        return known->second.size;
    const uint64_t size = m_measure(path);
    m_measured[path] = {length, data.ftLastWriteTime, size};
    return size;
}
