/*
 * Translates the installer engine's messages into calls on the progress window or into message
 * boxes, and the user's reactions back into button codes for the engine. Handler recovers the
 * object from its context and OnMessage picks the path by message kind. The ticks set by one
 * progress message are kept, since later action data messages advance the bar by them. The
 * progress window is held by reference and must outlive the object.
 */
#include "EngineUi.h"

#include <cstdlib>
#include <cstring>

namespace {

// The top byte of a message type is its kind; the bits below carry the message box style.
const UINT kKindMask = 0xFF000000;
const UINT kBoxMask = MB_TYPEMASK | MB_ICONMASK | MB_DEFMASK;

// The numbered fields of a progress message ("1: 2 2: 4096 3: 0 4: 0 ");
// missing ones are 0.
struct ProgressFields
{
    // Five entries let the field number be the index; entry 0 stays unused.
    long field[5] = {};
};

ProgressFields ParseProgress(LPCSTR message)
{
    ProgressFields parsed;
    for (const char* at = message; at && *at;) {
        char* end = nullptr;
        long number = std::strtol(at, &end, 10);
        // Trailing blanks or text without a "number:" pair end the parse, and the fields read so
        // far are kept.
        if (end == at || end[0] != ':')
            break;
        long value = std::strtol(end + 1, &end, 10);
        if (number >= 1 && number <= 4)
            parsed.field[number] = value;
        at = end;
    }
    return parsed;
}

}  // namespace

// These modes match the cases of OnMessage; a mode added here needs a case there, or it is
// answered with 0.
const DWORD EngineUi::kMessages = INSTALLLOGMODE_PROGRESS | INSTALLLOGMODE_ACTIONSTART | INSTALLLOGMODE_ACTIONDATA |
                                  INSTALLLOGMODE_ERROR | INSTALLLOGMODE_FATALEXIT | INSTALLLOGMODE_WARNING |
                                  INSTALLLOGMODE_USER;

EngineUi::EngineUi(SetupProgressUi& progress, std::string caption) : m_progress(progress), m_caption(std::move(caption))
{
}

INT WINAPI EngineUi::Handler(LPVOID context, UINT type, LPCSTR message)
{
    return static_cast<EngineUi*>(context)->OnMessage(type, message);
}

int EngineUi::OnMessage(UINT type, LPCSTR message)
{
    switch (type & kKindMask) {
    case INSTALLMESSAGE_PROGRESS:
        return OnProgress(message);
    case INSTALLMESSAGE_ACTIONSTART:
        return OnActionStart(message);
    case INSTALLMESSAGE_ACTIONDATA:
        if (m_ticksPerData)
            m_progress.Advance(m_ticksPerData);
        else
            m_progress.DispatchPending();
        return Going();
    case INSTALLMESSAGE_FATALEXIT:
    case INSTALLMESSAGE_ERROR:
        // Stays set once true, and counts only errors with text, as Box shows nothing for an empty
        // one.
        m_toldError = m_toldError || (message && *message);
        return Box(type, message, MB_ICONERROR);
    case INSTALLMESSAGE_WARNING:
        return Box(type, message, MB_ICONWARNING);
    case INSTALLMESSAGE_USER:
        return Box(type, message, MB_ICONINFORMATION);
    default:
        return 0;
    }
}

int EngineUi::OnProgress(LPCSTR message)
{
    ProgressFields fields = ParseProgress(message);
    DWORD value = fields.field[2] > 0 ? static_cast<DWORD>(fields.field[2]) : 0;
    switch (fields.field[1]) {
    case 0:  // a new total
        m_progress.SetRange(value);
        m_ticksPerData = 0;
        break;
    case 1:  // ticks for each action data message
        // With "1: 1 2: 25 3: 1" each later action data message adds 25; a third field other than
        // 1 turns this off.
        m_ticksPerData = fields.field[3] == 1 ? value : 0;
        m_progress.DispatchPending();
        break;
    case 2:  // ticks done
        m_progress.Advance(value);
        break;
    case 3:  // more to do
        m_progress.ExtendRange(value);
        break;
    default:
        m_progress.DispatchPending();
        break;
    }
    return Going();
}

// "Action 10:12:01: InstallFiles. Copying new files": the description, else
// the action's name.
int EngineUi::OnActionStart(LPCSTR message)
{
    std::string text = message ? message : "";
    // The colons inside the time have no blank after them, so the first match is the one before
    // the action's name.
    size_t name = text.find(": ");
    name = name == std::string::npos ? 0 : name + 2;
    size_t description = text.find(". ", name);
    std::string shown = description == std::string::npos ? text.substr(name) : text.substr(description + 2);
    // "InstallFiles. " has a separator but no description, so "InstallFiles" is shown.
    if (shown.empty() && description != std::string::npos)
        shown = text.substr(name, description - name);
    if (m_progress.SetActionText(shown.c_str()) == 1)
        return IDCANCEL;
    return Going();
}

int EngineUi::Box(UINT type, LPCSTR message, UINT icon)
{
    if (!message || !*message)
        return 0;
    UINT style = type & kBoxMask;
    // The engine's own icon wins; otherwise the icon of the message kind is added, so MB_OKCANCEL
    // on an error becomes MB_OKCANCEL with MB_ICONERROR.
    if (!(style & MB_ICONMASK))
        style |= icon;
    return MessageBoxA(m_progress.GetWindow(), message, m_caption.c_str(), style);
}
