// Which titles a recording keeps: the ignore list (titles that contain one
// of its texts are skipped) and the title-filter rules on the artist (%1)
// and title (%2) parts. Texts are compared ignoring case.
#pragma once

#include "StreamTitle.h"

#include <string>
#include <vector>

class CTitleRules
{
public:
    // Field '1' or '2'; false for another field or an empty text.
    bool AddRule(char field, const std::string& text, bool negate);
    void ClearRules() { m_rules.clear(); }
    // Adds the "|"-separated texts; empty pieces are left out.
    void AddIgnoreTexts(const std::string& texts);

    // A title is kept when no ignore text occurs in it, when it meets one of
    // the "contains" rules (if there are any) and every "does not contain" rule.
    bool Accepts(const std::string& title, const TitleFields& fields) const;

private:
    struct Rule
    {
        size_t field;
        std::string text;
        bool negate;
    };

    std::vector<Rule> m_rules;
    std::vector<std::string> m_ignore;
};
