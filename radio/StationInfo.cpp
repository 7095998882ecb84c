#include "StationInfo.h"

#include "ContentInfo.h"
#include "RadioBandwidth.h"
#include "StationEntry.h"

StationInfo::StationInfo(StationEntry& entry)
    : m_entry(entry),
      m_strUrl(entry.m_strFile),
      m_strTitle(entry.m_strTitle),
      m_strType(entry.m_strType),
      m_strBitrate(entry.m_strBitrate),
      m_strGenre(entry.m_strGenre)
{
}

StationInfo::~StationInfo()
{
    RadioBandwidth().Disconnect(m_nBandwidthShare);
}

void StationInfo::SetType(LPCSTR type)
{
    m_strType = CString(type).CompareNoCase("audio/mpeg") == 0 ? CString("mp3") : CString(type);
}

void StationInfo::SetStatusText(LPCSTR text)
{
    m_entry.m_strStatus = text;
}

CString StationInfo::GetStatusText() const
{
    return m_entry.m_strStatus;
}

void StationInfo::TakeStationInfo(const ContentInfo& record)
{
    const CString name = record.GetStationName();
    if (!name.IsEmpty()) {
        m_strTitle = name;
        m_entry.m_strTitle = name;
    }
    const CString genre = record.GetGenre();
    if (!genre.IsEmpty()) {
        m_strGenre = genre;
        m_entry.m_strGenre = genre;
    }
    const CString type = record.GetContentType();
    if (!type.IsEmpty()) {
        SetType(type);
        m_entry.m_strType = type;
    }
    const CString bitrate = record.GetBitrateText();
    if (!bitrate.IsEmpty()) {
        m_strBitrate = bitrate;
        m_entry.m_strBitrate = bitrate;
    }
}
