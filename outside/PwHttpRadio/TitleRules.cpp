/*
 * Stores filter texts in lower case and tests titles against them; the ignore texts search the
 * whole title, the rules one part of it.
 */
#include "TitleRules.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Lowers only text, so lowerPart must be in lower case already, as both Add methods ensure.
bool Contains(const std::string& text, const std::string& lowerPart)
{
    return Lower(text).find(lowerPart) != std::string::npos;
}

}  // namespace

bool CTitleRules::AddRule(char field, const std::string& text, bool negate)
{
    if ((field != '1' && field != '2') || text.empty())
        return false;
    m_rules.push_back(Rule{static_cast<size_t>(field - '1'), Lower(text), negate});
    return true;
}

void CTitleRules::AddIgnoreTexts(const std::string& texts)
{
    size_t pos = 0;
    while (pos <= texts.size()) {
        size_t end = texts.find('|', pos);
        if (end == std::string::npos)
            end = texts.size();
        const std::string piece = texts.substr(pos, end - pos);
        // Pieces keep their outer blanks, so " ad" does not match "Bad". "Ad||News" adds "ad" and
        // "news".
        if (piece.find_first_not_of(' ') != std::string::npos)
            m_ignore.push_back(Lower(piece));
        pos = end + 1;
    }
}

bool CTitleRules::Accepts(const std::string& title, const TitleFields& fields) const
{
    for (const std::string& ignore : m_ignore)
        if (Contains(title, ignore))
            return false;
    bool anyContains = false;
    bool metContains = false;
    for (const Rule& rule : m_rules) {
        const bool found = Contains(fields[rule.field], rule.text);
        if (rule.negate && found)
            return false;
        if (!rule.negate) {
            anyContains = true;
            metContains = metContains || found;
        }
    }
    // One met "contains" rule is enough, even when the rules name different parts; without such
    // rules the title is kept.
    return !anyContains || metContains;
}
