/*
 * Loads setup's texts by id, fills in values and shows them in message boxes. Most functions go
 * through Show, which adds the common caption; ReportInstallResult uses its caller's caption
 * instead. InstallResultText only decides what an engine result should say and displays nothing.
 * Loaded strings serve directly as formats, so their placeholders must match the arguments in type
 * and order.
 */
#include "Messages.h"

#include "DebugOut.h"
#include "SetupIds.h"

#include <cstdio>

std::string LoadSetupString(UINT id)
{
    char text[1024] = {};
    // A null module name means the running program's own file, so the strings come from there.
    int length = LoadStringA(GetModuleHandleA(nullptr), id, text, sizeof text);
    return std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
}

namespace {

int Show(HWND owner, const std::string& text, UINT icon, UINT buttons = MB_OK)
{
    return MessageBoxA(owner, text.c_str(), LoadSetupString(IDS_CAPTION).c_str(), buttons | icon);
}

}  // namespace

void ShowCancelled(HWND owner)
{
    Show(owner, LoadSetupString(IDS_CANCELLED), MB_ICONWARNING);
}

void ShowError(HWND owner, UINT id)
{
    Show(owner, LoadSetupString(id), MB_ICONERROR);
}

void ShowUsage(HWND owner)
{
    Show(owner, LoadSetupString(IDS_USAGE), MB_ICONINFORMATION);
}

void ShowOutOfMemory(HWND owner)
{
    Show(owner, LoadSetupString(IDS_OUT_OF_MEMORY), MB_ICONERROR);
}

void ShowMissingResource(HWND owner, const char* name)
{
    Show(owner, FormatSetupString(IDS_MISSING_RESOURCE, name), MB_ICONWARNING);
}

void ShowErrorWithValue(HWND owner, UINT id, const char* text, int number)
{
    char message[2048];
    // The string must take the text first and the number second; output beyond 2047 characters is
    // cut.
    std::snprintf(message, sizeof message, LoadSetupString(id).c_str(), text, number);
    Show(owner, message, MB_ICONERROR);
}

void ShowErrorWithText(HWND owner, UINT id, const char* text)
{
    Show(owner, FormatSetupString(id, text), MB_ICONERROR);
}

int ShowErrorWithNumber(HWND owner, UINT id, int number)
{
    char message[2048];
    std::snprintf(message, sizeof message, LoadSetupString(id).c_str(), number);
    return Show(owner, message, MB_ICONERROR);
}

void ShowErrorWithInsert(HWND owner, UINT id, const char* text)
{
    std::string format = LoadSetupString(id);
    // This string uses FormatMessage inserts such as %1, not printf placeholders.
    DWORD_PTR inserts[] = {reinterpret_cast<DWORD_PTR>(text)};
    char* message = nullptr;
    // With ALLOCATE_BUFFER the function stores the address of a new buffer in message, hence the
    // cast and the LocalFree below. ARGUMENT_ARRAY makes it read inserts as a plain array, not as
    // a real va_list.
    DWORD length = FormatMessageA(
        FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_ARGUMENT_ARRAY, format.c_str(), 0,
        0, reinterpret_cast<char*>(&message), 0, reinterpret_cast<va_list*>(inserts));
    if (length == 0 || !message) {
        ShowOutOfMemory(owner);
        return;
    }
    Show(owner, message, MB_ICONERROR);
    LocalFree(message);
}

std::string FormatSetupString(UINT id, const char* text)
{
    char message[2048];
    std::snprintf(message, sizeof message, LoadSetupString(id).c_str(), text);
    return message;
}

InstallResultMessage InstallResultText(HMODULE msiModule, UINT result)
{
    switch (result) {
    case 0:
    case ERROR_INSTALL_USEREXIT:
    case ERROR_INSTALL_FAILURE:
    case ERROR_INSTALL_SUSPEND:
    case ERROR_SUCCESS_REBOOT_INITIATED:
    case ERROR_SUCCESS_REBOOT_REQUIRED:
    case ERROR_APPHELP_BLOCK:
        // The default value has shown = false, so ReportInstallResult stays silent.
        return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
        // Replacing the result affects the fallback too: a result of 2 is shown with the number
        // 1619.
        result = ERROR_INSTALL_PACKAGE_OPEN_FAILED;
        break;
    default:
        break;
    }
    char text[1024] = {};
    // The result itself is the string id in the engine's module. Without a module the length is 0
    // and setup's own string is used.
    int length = msiModule ? LoadStringA(msiModule, result, text, sizeof text) : 0;
    if (length > 0)
        return {true, true, std::string(text, static_cast<size_t>(length))};
    char number[2048];
    std::snprintf(number, sizeof number, LoadSetupString(IDS_ENGINE_ERROR).c_str(), static_cast<int>(result));
    return {true, false, number};
}

void ReportInstallResult(HMODULE msiModule, HWND owner, const char* caption, UINT result)
{
    InstallResultMessage message = InstallResultText(msiModule, result);
    if (!message.shown)
        return;
    // The debug output gets a fixed line when the text is not the engine's.
    DebugAlways(message.fromEngine ? message.text + "\n" : "Failure !\n");
    MessageBoxA(owner, message.text.c_str(), caption, MB_OK | MB_ICONERROR);
}
