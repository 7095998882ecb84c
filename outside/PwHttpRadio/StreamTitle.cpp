/*
 * Splits a title by cutting the pattern into literals and fields, which Match then walks through
 * from left to right; a title that fails to match goes whole into the second part.
 */
#include "StreamTitle.h"

#include <vector>

namespace {

struct Token
{
    int field = -1;  // 0..2 for %1..%3, -1 for a literal
    std::string literal;
};

std::vector<Token> Tokenise(const std::string& pattern)
{
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // "%1 - %2" gives field 0, the literal " - " and field 1. A lone "%" or "%4" stays literal
        // text.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '3') {
            tokens.push_back(Token{pattern[i + 1] - '1', std::string()});
            ++i;
            continue;
        }
        if (tokens.empty() || tokens.back().field != -1)
            tokens.push_back(Token());
        tokens.back().literal += pattern[i];
    }
    return tokens;
}

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool Match(const std::vector<Token>& tokens, const std::string& title, TitleFields& fields)
{
    size_t pos = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.field < 0) {
            if (title.compare(pos, token.literal.size(), token.literal) != 0)
                return false;
            pos += token.literal.size();
            continue;
        }
        size_t end = title.size();
        if (i + 1 < tokens.size()) {
            // A field directly before another field stays empty, and the later one takes the text.
            if (tokens[i + 1].field >= 0)
                end = pos;
            else if ((end = title.find(tokens[i + 1].literal, pos)) == std::string::npos)
                return false;
        }
        // A field ends at the first place its following literal occurs: "A - B - C" with "%1 - %2"
        // gives "A" and "B - C".
        fields[static_cast<size_t>(token.field)] = Trim(title.substr(pos, end - pos));
        pos = end;
    }
    // Text left over after a closing literal is a mismatch.
    return pos == title.size();
}

}  // namespace

TitleFields SplitStreamTitle(const std::string& title, const std::string& pattern)
{
    TitleFields fields;
    if (Trim(title).empty())
        return fields;
    if (!Match(Tokenise(pattern), title, fields)) {
        // Match may have filled some parts before it failed.
        fields = TitleFields();
        fields[1] = Trim(title);
    }
    return fields;
}
