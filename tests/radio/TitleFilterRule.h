// A title filter rule in one call, for fixtures.
#pragma once

#include <TitleFilter.h>

inline RadioFilterRule Rule(LONG field, LONG negate, LPCSTR text)
{
    RadioFilterRule rule;
    rule.nField = field;
    rule.bNegate = negate;
    rule.strText = text;
    return rule;
}
