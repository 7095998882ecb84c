/*
 * Loads, saves and describes the rules of the title filter. Load and Save handle the same fields
 * in the same order, so a change to one needs the matching change in the other and in the version
 * number. Load takes over either a whole valid file or no rules, and the enabled flag tells a
 * missing file (on) from a damaged one (off).
 */
#include "TitleFilter.h"

#include "KorAppData.h"
#include "KorAppHelpers.h"
#include "RadioResource.h"
#include "ReplacingFileWrite.h"

namespace {

const LONG kFileVersion = 1;
const int kArchiveBufferSize = 4096;

CString FieldName(LONG field)
{
    switch (field) {
    case RadioFilterRule::FieldArtist:
        return LoadModuleString(IDS_RADIO_FILTER_ARTIST);
    case RadioFilterRule::FieldTitle:
        return LoadModuleString(IDS_RADIO_FILTER_TITLE);
    default:
        return CString();
    }
}

bool IsFlag(LONG value)
{
    return value == 0 || value == 1;
}

bool IsField(LONG value)
{
    return value == RadioFilterRule::FieldArtist || value == RadioFilterRule::FieldTitle;
}

}  // namespace

CString CRadioTitleFilter::GetFilePath()
{
    return KorGetDataFilePath("Filter.wrf", TRUE);
}

void CRadioTitleFilter::Load(LPCSTR path)
{
    m_Rules.clear();
    m_bEnabled = TRUE;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary))
        return;
    try {
        CArchive ar(&file, CArchive::load, kArchiveBufferSize);
        LONG version = 0;
        ar >> version;
        if (version != kFileVersion) {
            m_bEnabled = FALSE;
            return;
        }
        LONG enabled = 0;
        LONG count = 0;
        ar >> enabled >> count;
        bool intact = IsFlag(enabled) && count >= 0;
        // Rules are collected apart and swapped in at the end, so a file that proves damaged
        // halfway leaves none of them behind.
        std::vector<RadioFilterRule> rules;
        // The loop ends at the first bad rule; a count larger than the file holds ends in the
        // exception of a read past the end.
        for (LONG i = 0; intact && i < count; ++i) {
            RadioFilterRule rule;
            ar >> rule.bNegate >> rule.nField >> rule.strText;
            intact = IsFlag(rule.bNegate) && IsField(rule.nField);
            rules.push_back(rule);
        }
        BYTE more = 0;
        // Read answers the number of bytes it got, so 0 confirms that the last rule ended the
        // file.
        if (!intact || ar.Read(&more, 1) != 0) {
            m_bEnabled = FALSE;
            return;
        }
        m_Rules.swap(rules);
        m_bEnabled = enabled;
    } catch (CException* e) {
        // A damaged file (cut short, unreadable) switches the filter off.
        e->Delete();
        m_Rules.clear();
        m_bEnabled = FALSE;
    }
}

HRESULT CRadioTitleFilter::Save(LPCSTR path) const
{
    return WriteFileReplacing(path, [this](CFile& file) {
        CArchive ar(&file, CArchive::store, kArchiveBufferSize);
        // The casts fix each value at 32 bits, as Load reads them. The flags must be exactly 0 or
        // 1, or Load takes the file for damaged.
        ar << kFileVersion << static_cast<LONG>(m_bEnabled) << static_cast<LONG>(m_Rules.size());
        for (const RadioFilterRule& rule : m_Rules)
            ar << rule.bNegate << rule.nField << rule.strText;
        // Closing flushes the buffer, so a failed write shows here and not in the destructor.
        ar.Close();
    });
}

CString CRadioTitleFilter::FilterDescription() const
{
    if (m_Rules.empty() || !m_bEnabled)
        return LoadModuleString(IDS_RADIO_OFF);
    const CString match[] = {LoadModuleString(IDS_RADIO_FILTER_CONTAINS),
                             LoadModuleString(IDS_RADIO_FILTER_NOT_CONTAINS)};
    CString description;
    for (const RadioFilterRule& rule : m_Rules) {
        CString text;
        text.Format("%s %s '%s'", static_cast<LPCSTR>(FieldName(rule.nField)),
                    static_cast<LPCSTR>(match[rule.bNegate != 0 ? 1 : 0]), static_cast<LPCSTR>(rule.strText));
        if (!description.IsEmpty())
            description += " ; ";
        description += text;
    }
    return description;
}
