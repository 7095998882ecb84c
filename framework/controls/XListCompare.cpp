/*
 * Orders two cell texts either by their leading numbers or letter by letter without case. Numbers
 * are compared as strings of digits and not converted, so their length cannot overflow an integer
 * type. Null counts as an empty text.
 */
#include "XListCompare.h"

#include <string_view>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The leading decimal digits without their leading zeros.
std::string_view LeadingNumber(std::string_view text)
{
    size_t end = 0;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    size_t start = 0;
    while (start < end && text[start] == '0')
        ++start;
    // "007" yields "7", and "000" yields an empty view, which therefore ranks as the smallest
    // number.
    return text.substr(start, end - start);
}

int Sign(int value)
{
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

// -1, 0 or 1 as the first number is smaller, equal or larger, at any length.
int CompareNumbers(std::string_view first, std::string_view second)
{
    // With leading zeros gone, more digits mean a larger number, and equal lengths can be compared
    // digit by digit.
    if (first.size() != second.size())
        return first.size() < second.size() ? -1 : 1;
    return Sign(first.compare(second));
}

unsigned char Fold(unsigned char c)
{
    // CharLowerA converts a single character when the pointer's high part is zero. The unsigned
    // type keeps characters above 127 from being sign-extended into what looks like a real
    // pointer.
    return static_cast<unsigned char>(
        reinterpret_cast<UINT_PTR>(::CharLowerA(reinterpret_cast<LPSTR>(static_cast<UINT_PTR>(c)))));
}

int CompareWithoutCase(std::string_view first, std::string_view second)
{
    const size_t common = first.size() < second.size() ? first.size() : second.size();
    for (size_t i = 0; i < common; ++i) {
        const unsigned char a = Fold(static_cast<unsigned char>(first[i]));
        const unsigned char b = Fold(static_cast<unsigned char>(second[i]));
        if (a != b)
            return a < b ? -1 : 1;
    }
    return first.size() == second.size() ? 0 : first.size() < second.size() ? -1 : 1;
}

}  // namespace

int XListCompareCellTexts(LPCSTR lpszFirst, LPCSTR lpszSecond)
{
    const std::string_view first = lpszFirst != nullptr ? lpszFirst : "";
    const std::string_view second = lpszSecond != nullptr ? lpszSecond : "";
    // The sign is turned so that larger numbers come first: "12 a" against "9 b" gives -1.
    if (!first.empty() && !second.empty() && IsDigit(first[0]) && IsDigit(second[0]))
        return -CompareNumbers(LeadingNumber(first), LeadingNumber(second));
    return CompareWithoutCase(first, second);
}
