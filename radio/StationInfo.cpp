/*
 * Keeps a station's running copies of its entry's values and does the work on them that needs no
 * stream: deriving file names, reporting the station online and taking over new information. The
 * copies are made once, in the constructor, and then live apart from the entry. TakeStationInfo
 * writes to both sides, TakeEditedValues to the copies alone, and the status text exists in the
 * entry only. The entry is held by reference and must therefore outlive this object.
 */
#include <afxwin.h>

#include "StationInfo.h"

#include "ContentInfo.h"
#include "DSLibHttpRadio2.h"
#include "KorTrace.h"
#include "RadioBandwidth.h"
#include "RadioProfileKeys.h"
#include "StationEntry.h"

#include <afxinet.h>

#include <memory>

namespace {

const DWORD kRadioTrace = 32;

// The check-in address of the online station database when the profile names none.
const char kDefaultUploadUrl[] = "http://radio.pellworth-media.com/php/checkin.php?playlist=";

// Every byte but letters, digits and "-_.~" as %XX: the text stays one
// query value whatever it holds ("&", "=", "#", "+" included).
CString EscapeQueryValue(const CString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    CString escaped;
    for (int i = 0; i < text.GetLength(); ++i) {
        // Without the unsigned type a byte above 127 could be negative and index outside the
        // digits. "&" is 0x26 and becomes "%26"; a line feed becomes "%0A".
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

}  // namespace

StationInfo::StationInfo(StationEntry& entry)
    : m_entry(entry),
      m_strUrl(entry.m_strFile),
      m_strTitle(entry.m_strTitle),
      m_strType(entry.m_strType),
      m_strBitrate(entry.m_strBitrate),
      m_strGenre(entry.m_strGenre),
      m_strBlackList(entry.m_strBlackList),
      m_strTitleFormat(entry.m_strTitleFormat),
      m_nOffset(entry.m_nOffset),
      m_nOverlap(entry.m_nOverlap),
      m_nSplitSize(entry.m_nSplitSize),
      m_nSplitMode(entry.m_nSplitMode)
{
}

// ReleaseDriver still writes the status text into the entry. That works because the entry declares
// this object after its status text, and members are destroyed in reverse order.
StationInfo::~StationInfo()
{
    ReleaseDriver();
    RadioBandwidth().Disconnect(m_nBandwidthShare);
}

// With a length of 16, "Rock [Live]: 24/7 Radio" becomes "Rock (Live) 247 Radio", is cut to "Rock
// (Live) 247 " and ends as "Rock (Live) 247".
CString StationInfo::GetFileName(bool forDefault) const
{
    CString name = m_strTitle;
    name.Trim(" ");
    name.Replace('[', '(');
    name.Replace(']', ')');
    // The loop also visits the literal's terminating zero, which the test leaves out.
    for (const char removed : "\\/:;*?\"<>|+,.")
        if (removed)
            name.Remove(removed);
    CWinApp* app = AfxGetApp();
    const int length = app ? static_cast<int>(app->GetProfileInt(kKorSettingsSection, kRadioStationNameLengthKey, 16))
                           : 16;
    // A length of zero or less gives an empty name, and so the default name where one is asked
    // for.
    name = name.Left(length > 0 ? length : 0);
    if (forDefault &&
        (name.IsEmpty() || (app && app->GetProfileInt(kKorSettingsSection, kRadioUseStationNameKey, 1) == 0))) {
        const CString appName = app && app->m_pszAppName ? CString(app->m_pszAppName) : CString();
        // The default name is neither filtered nor cut, only trimmed below.
        name = app ? app->GetProfileString(kKorSettingsSection, kRadioDefaultFileNameKey, appName) : appName;
    }
    // The cut can end on a blank or a hyphen, so trimming has to come after it.
    name.Trim(" -");
    return name;
}

// Also returns 0 when the station was reported before. A station that failed is reported with bit
// rate "0".
int StationInfo::CheckInStation(bool failed)
{
    if (m_bCheckedIn)
        return 0;
    CWinApp* app = AfxGetApp();
    const CString upload = app ? app->GetProfileString(kRadioOnlineDbSection, kRadioUploadUrlKey, kDefaultUploadUrl)
                               : kDefaultUploadUrl;
    CString playlist;
    playlist.Format("[playlist]\nnumberofentries=1\nFile1=%s\nTitle1=%s\nBitrate1=%s\nGenre1=%s\n", (LPCSTR)m_strUrl,
                    (LPCSTR)m_strTitle, failed ? "0" : (LPCSTR)m_strBitrate, (LPCSTR)m_strGenre);
    const CString url = upload + EscapeQueryValue(playlist);
    try {
        CInternetSession session;
        // Declared after the session, so it is destroyed first even when an exception leaves the
        // block.
        std::unique_ptr<CStdioFile> answer(
            session.OpenURL(url, 1, INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_RELOAD));
        DWORD status = 0;
        auto* http = dynamic_cast<CHttpFile*>(answer.get());
        // An address that is not HTTP yields no CHttpFile; it counts as failed, with status 0 in
        // the trace.
        const bool done = http && http->QueryInfoStatusCode(status) && status >= 200 && status < 300;
        answer->Close();
        session.Close();
        if (!done) {
            KorTrace(kRadioTrace, "CheckInStation('%s') failed (status %lu)\n", (LPCSTR)m_strUrl, status);
            return 0;
        }
    } catch (CException* e) {
        // Not only the network: a file: address throws file errors.
        char reason[256] = "";
        e->GetErrorMessage(reason, sizeof(reason));
        KorTrace(kRadioTrace, "CheckInStation('%s') failed: %s\n", (LPCSTR)m_strUrl, reason);
        e->Delete();
        return 0;
    }
    // Set only after a successful answer, so a failed report can be repeated by a later call.
    m_bCheckedIn = 1;
    return 1;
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
    // The two sides can differ here: for "audio/mpeg" the copy holds "mp3" while the entry keeps
    // the text as received.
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

// Takes the lock that playing and recording hold, so the values do not change in the middle of a
// set-up. A running driver is not told; the new values count at the next set-up.
void StationInfo::TakeEditedValues(LPCSTR title, LPCSTR url, LONG offset, LONG overlap)
{
    CAutoLock lock(m_lock);
    m_strTitle = title;
    m_strUrl = url;
    m_nOffset = offset;
    m_nOverlap = overlap;
}
