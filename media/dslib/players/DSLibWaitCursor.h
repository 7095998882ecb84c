// Shows a system cursor for its lifetime, the one shown before afterwards;
// nothing at all when no cursor was shown.
#pragma once

#include <windows.h>

class DSLibWaitCursor
{
public:
    explicit DSLibWaitCursor(LPCSTR cursorId = IDC_WAIT) : m_hPrevious(::GetCursor())
    {
        if (m_hPrevious != nullptr)
            ::SetCursor(::LoadCursorA(nullptr, cursorId));
    }
    ~DSLibWaitCursor()
    {
        if (m_hPrevious != nullptr)
            ::SetCursor(m_hPrevious);
    }
    DSLibWaitCursor(const DSLibWaitCursor&) = delete;
    DSLibWaitCursor& operator=(const DSLibWaitCursor&) = delete;

private:
    HCURSOR m_hPrevious;
};
