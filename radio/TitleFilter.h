// The title filter: rules that let the radio source filter record only the
// titles whose artist or title contains, or does not contain, a text; on or
// off as a whole. Kept in "Filter.wrf", an MFC archive: version 1, the
// enabled flag, the rule count, then per rule negate, field and text.
#pragma once

#include <afx.h>

#include <vector>

struct RadioFilterRule
{
    enum : LONG { FieldArtist = 0, FieldTitle = 1 };

    LONG nField = FieldArtist;
    LONG bNegate = 0;  // 0 "Contains", 1 "Does Not Contain"
    CString strText;
};

class CRadioTitleFilter
{
public:
    // "Filter.wrf" in the application-data folder (the installed default is
    // copied there when missing).
    static CString GetFilePath();

    // A file that cannot be opened gives an empty list that is on; a damaged
    // file (cut short, flags or fields other than 0 and 1, a negative count,
    // bytes after the last rule), or one of another version, an empty list
    // that is off.
    void Load(LPCSTR path);
    // Writes through a temporary file that replaces the old one only when
    // complete. Never throws; E_FAIL when the file could not be written.
    HRESULT Save(LPCSTR path) const;

    // "Artist Contains 'x' ; Title Does Not Contain 'y'", or "Off" when the
    // filter is off or has no rules.
    CString FilterDescription() const;

    // Hands the rules to a stream driver: first the reset call (0, "", 1),
    // then, when the filter is on, one call per rule in order with the field
    // as '1' + field. Nothing without a driver.
    template <class Driver>
    void ApplyFilterToDriver(Driver* driver) const
    {
        if (driver == nullptr)
            return;
        driver->SetStreamFilterRule(0, "", 1);
        if (!m_bEnabled)
            return;
        for (const RadioFilterRule& rule : m_Rules)
            driver->SetStreamFilterRule(static_cast<char>('1' + rule.nField), rule.strText, rule.bNegate);
    }

    std::vector<RadioFilterRule> m_Rules;
    BOOL m_bEnabled = TRUE;
};
