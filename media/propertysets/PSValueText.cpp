/*
 * Converts member values to attribute texts and back, one overload per type, so that the property
 * accessors pick the conversion by the member's type. Numbers are read by hand-written scanners
 * that stop at the first unfitting character and never report an error. Lists of numbers are
 * joined and split with ";", while string lists use the separator stored in the list itself. Wide
 * strings and GUIDs pass through the ANSI code page conversions.
 */
#include "PSValueText.h"

#include <objbase.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed. Unlike
// isspace, this does not depend on the locale and accepts negative char values.
bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Leading blanks, an optional sign and the digits up to the first other
// character, clamped to [low, high]; 0 when there are no digits.
__int64 ParseInteger(const std::string& text, __int64 low, __int64 high)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    __int64 value = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
        const int digit = text[pos] - '0';
        // Negative numbers are built downwards, so the lowest value is reached without overflow.
        // The limit is tested before multiplying: for a long at 214748364, a next digit 7 gives
        // 2147483647, while 8 exceeds (high - 8) / 10 = 214748363 and clamps to high. Once
        // clamped, further digits leave the value at the limit.
        if (negative)
            value = value < (low + digit) / 10 ? low : value * 10 - digit;
        else
            value = value > (high - digit) / 10 ? high : value * 10 + digit;
    }
    return value;
}

long ParseLong(const std::string& text)
{
    return static_cast<long>(ParseInteger(text, LONG_MIN, LONG_MAX));
}

__int64 ParseInt64(const std::string& text)
{
    return ParseInteger(text, LLONG_MIN, LLONG_MAX);
}

// The longest leading decimal number (blanks, sign, digits, fraction, exponent).
double ParseDouble(const std::string& text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos]))
        ++pos;
    const size_t start = pos;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;
    size_t digits = 0;
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        ++digits;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos)
            ++digits;
    }
    // Texts such as "-", "." or "abc" hold no digit before or after a point and read as 0.
    if (digits == 0)
        return 0.0;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        // The exponent counts only if a digit follows its optional sign: "2e3" gives 2000, but
        // "2e+" gives 2, because pos stays before the "e".
        size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        if (exponent < text.size() && IsDigit(text[exponent])) {
            pos = exponent;
            while (pos < text.size() && IsDigit(text[pos]))
                ++pos;
        }
    }
    // strtod sees only the span scanned above, so forms it would otherwise accept are cut off:
    // "0x1F" gives 0, and "inf" has already returned 0.
    return std::strtod(text.substr(start, pos - start).c_str(), nullptr);
}

// Each number is followed by ";", the last one too: 1 and -2 give "1;-2;", and an empty list gives
// "".
template <class Number>
std::string JoinNumbers(const std::vector<Number>& numbers)
{
    std::string text;
    for (Number number : numbers)
        text += PSValueToText(number) + ";";
    return text;
}

// Pieces up to each ";", until the first empty piece or the end.
template <class Number, class Parse>
void SplitNumbers(const std::string& text, std::vector<Number>& numbers, Parse parse)
{
    numbers.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(';', start);
        // A last piece without its ";" still counts, so "1;2" gives 1 and 2. In "1;;3" the empty
        // second piece ends the list after 1.
        if (end == std::string::npos)
            end = text.size();
        if (end == start)
            break;
        numbers.push_back(parse(text.substr(start, end - start)));
        start = end + 1;
    }
}

}  // namespace

std::string PSWideToAnsi(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call only measures, the second fills. Passing the explicit length keeps the
    // terminating null out of the size. Characters that the code page cannot express are replaced,
    // so the way back may not restore them.
    const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
    std::string result(size, '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &result[0], size, nullptr, nullptr);
    return result;
}

std::wstring PSAnsiToWide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // The size is counted in wide characters and can be smaller than the byte count when the code
    // page uses several bytes for a character.
    const int size = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(size, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &result[0], size);
    return result;
}

std::string PSValueToText(long value)
{
    return std::to_string(value);
}

std::string PSValueToText(int value)
{
    return std::to_string(value);
}

// Written as a signed long, so 4294967295 becomes "-1". The reader parses a signed long too and
// casts it back, which restores the value; unsigned digits above 2147483647 would be clamped
// there.
std::string PSValueToText(unsigned long value)
{
    return std::to_string(static_cast<long>(value));
}

std::string PSValueToText(__int64 value)
{
    return std::to_string(value);
}

std::string PSValueToText(double value)
{
    char text[64];
    // Fourteen significant digits hide binary rounding, so 0.1 + 0.2 is written as "0.3"; a double
    // may therefore not come back bit for bit.
    std::snprintf(text, sizeof(text), "%.14g", value);
    return text;
}

std::string PSValueToText(bool value)
{
    return value ? "1" : "0";
}

std::string PSValueToText(const GUID& value)
{
    wchar_t text[64];
    // Zero means that the buffer was too small; a GUID in braces needs 39 characters with its
    // terminator, so 64 are enough.
    if (StringFromGUID2(value, text, std::size(text)) == 0)
        return "{00000000-0000-0000-0000-000000000000}";
    return PSWideToAnsi(text);
}

std::string PSValueToText(const std::string& value)
{
    return value;
}

std::string PSValueToText(const std::wstring& value)
{
    return PSWideToAnsi(value);
}

std::string PSValueToText(const std::vector<long>& value)
{
    return JoinNumbers(value);
}

std::string PSValueToText(const std::vector<__int64>& value)
{
    return JoinNumbers(value);
}

std::string PSValueToText(const CPSVectorOfStrings& value)
{
    // With the default separator, "a" and "b" become "a;A_Zb;A_Z". A string that contains the
    // separator would be read back as several strings.
    std::string text;
    for (const std::string& piece : value.m_vStrings)
        text += piece + value.m_sSeparator;
    return text;
}

std::string PSValueToText(const CPSByteBuffer& value)
{
    return value.ToText();
}

void PSValueFromText(const std::string& text, long& value)
{
    value = ParseLong(text);
}

void PSValueFromText(const std::string& text, int& value)
{
    value = ParseLong(text);
}

void PSValueFromText(const std::string& text, unsigned long& value)
{
    value = static_cast<unsigned long>(ParseLong(text));
}

void PSValueFromText(const std::string& text, __int64& value)
{
    value = ParseInt64(text);
}

void PSValueFromText(const std::string& text, double& value)
{
    value = ParseDouble(text);
}

void PSValueFromText(const std::string& text, bool& value)
{
    // Goes by the number, not by words: "1" and "-5" are true, while "0", "" and "true" are false.
    value = ParseLong(text) != 0;
}

void PSValueFromText(const std::string& text, GUID& value)
{
    value = GUID();
    const std::wstring wide = PSAnsiToWide(text);
    // Whatever a failed call left in value, the result is the all-zero GUID.
    if (FAILED(CLSIDFromString(wide.c_str(), &value)))
        value = GUID();
}

void PSValueFromText(const std::string& text, std::string& value)
{
    value = text;
}

void PSValueFromText(const std::string& text, std::wstring& value)
{
    value = PSAnsiToWide(text);
}

void PSValueFromText(const std::string& text, std::vector<long>& value)
{
    SplitNumbers(text, value, ParseLong);
}

void PSValueFromText(const std::string& text, std::vector<__int64>& value)
{
    SplitNumbers(text, value, ParseInt64);
}

void PSValueFromText(const std::string& text, CPSVectorOfStrings& value)
{
    value.m_vStrings.clear();
    const std::string& separator = value.m_sSeparator;
    // An empty separator would be found at the same position again and again, so the loop below
    // would never end; the list stays empty instead.
    if (separator.empty())
        return;
    size_t start = 0;
    // Only strings closed by a separator are taken, so "a;A_Zb" gives just "a". Empty strings are
    // kept, unlike in the number lists: ";A_Z" gives one empty string.
    for (size_t end = text.find(separator); end != std::string::npos; end = text.find(separator, start)) {
        value.m_vStrings.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

void PSValueFromText(const std::string& text, CPSByteBuffer& value)
{
    value.FromText(text);
}
