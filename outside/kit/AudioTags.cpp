/*
 * Holds tags as an ordered list with one value per key, and maps keys to common fields. Both use
 * the same comparison without regard to case, so a key that replaces another in the list also
 * names the same field.
 */
#include "AudioTags.h"

#include <windows.h>

namespace {

bool SameKey(const std::string& a, const std::string& b)
{
    return lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

}  // namespace

TagField FieldOfKey(const std::string& key)
{
    static const struct
    {
        const char* key;
        TagField field;
    } kKeys[] = {
        {"title", TagField::Title}, {"artist", TagField::Artist},     {"album", TagField::Album},
        {"year", TagField::Year},   {"date", TagField::Year},         {"comment", TagField::Comment},
        {"track", TagField::Track}, {"tracknumber", TagField::Track}, {"genre", TagField::Genre},
    };
    for (const auto& entry : kKeys)
        if (SameKey(key, entry.key))
            return entry.field;
    return TagField::Other;
}

void CAudioTags::Add(const std::string& key, const std::string& value)
{
    // The search is linear and compares keys, not fields: "Title" then "TITLE" leaves one entry,
    // spelled "Title" with the second value, while "year" and "date" stay two entries although
    // both name Year.
    for (Entry& entry : m_entries) {
        if (SameKey(entry.first, key)) {
            entry.second = value;
            return;
        }
    }
    m_entries.emplace_back(key, value);
}
