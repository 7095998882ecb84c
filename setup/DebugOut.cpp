/*
 * Formats trace text and hands it to the debugger, either only when an environment variable allows
 * it or unconditionally.
 */
#include "DebugOut.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

bool DebugSwitchOn()
{
    // A value longer than 64 characters does not fit the buffer and reads as off.
    static const bool on = [] {
        char value[65] = {};
        DWORD length = GetEnvironmentVariableA("_MSI_WEB_BOOTSTRAP_DEBUG", value, sizeof value);
        return length > 0 && length < sizeof value && value[0] == '1';
    }();
    return on;
}

}  // namespace

void DebugOut(const char* format, ...)
{
    if (!DebugSwitchOn())
        return;
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    // Text past 1023 characters is cut off.
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    OutputDebugStringA(text);
}

void DebugAlways(const std::string& text)
{
    OutputDebugStringA(text.c_str());
}
