// The attribute texts of the plain member types of property sets, and the
// ANSI code page crossing between narrow and wide strings.
#pragma once

#include "PSByteBuffer.h"
#include "PSVectorOfStrings.h"

#include <windows.h>

#include <string>
#include <vector>

std::string PSWideToAnsi(const std::wstring& text);
std::wstring PSAnsiToWide(const std::string& text);

std::string PSValueToText(long value);
std::string PSValueToText(int value);
std::string PSValueToText(unsigned long value);
std::string PSValueToText(__int64 value);
std::string PSValueToText(double value);
std::string PSValueToText(bool value);
std::string PSValueToText(const GUID& value);
std::string PSValueToText(const std::string& value);
std::string PSValueToText(const std::wstring& value);
std::string PSValueToText(const std::vector<long>& value);
std::string PSValueToText(const std::vector<__int64>& value);
std::string PSValueToText(const CPSVectorOfStrings& value);
std::string PSValueToText(const CPSByteBuffer& value);

// Reading sets the member from any text: an absent attribute comes as "" and
// gives 0, false, "", the all-zero GUID or an empty list.
void PSValueFromText(const std::string& text, long& value);
void PSValueFromText(const std::string& text, int& value);
void PSValueFromText(const std::string& text, unsigned long& value);
void PSValueFromText(const std::string& text, __int64& value);
void PSValueFromText(const std::string& text, double& value);
void PSValueFromText(const std::string& text, bool& value);
void PSValueFromText(const std::string& text, GUID& value);
void PSValueFromText(const std::string& text, std::string& value);
void PSValueFromText(const std::string& text, std::wstring& value);
void PSValueFromText(const std::string& text, std::vector<long>& value);
void PSValueFromText(const std::string& text, std::vector<__int64>& value);
void PSValueFromText(const std::string& text, CPSVectorOfStrings& value);
void PSValueFromText(const std::string& text, CPSByteBuffer& value);
