/*
 * Restricts typing in an edit control to a mask, a template and a set of valid characters. Mask
 * and template run in parallel: at each input position the mask letter decides which characters
 * fit, and the other positions keep the template's literal text. Typing, deleting and pasting
 * rebuild the whole text from the template's layout, so its length stays fixed while the mask is
 * on. With the mask off, the set of valid characters still filters typed and pasted text.
 */
#include "BCGMaskEdit.h"

#include <cctype>

IMPLEMENT_DYNAMIC(CBCGMaskEdit, CEdit)

BEGIN_MESSAGE_MAP(CBCGMaskEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
    ON_MESSAGE(WM_PASTE, &CBCGMaskEdit::OnPaste)
END_MESSAGE_MAP()

void CBCGMaskEdit::EnableMask(LPCSTR lpszMask, LPCSTR lpszInputTemplate, char chMaskInputTemplate, LPCSTR lpszValid)
{
    m_strMask = lpszMask;
    m_strInputTemplate = lpszInputTemplate;
    m_chMaskInputTemplate = chMaskInputTemplate;
    // The template decides the length: a shorter mask takes nothing beyond its end.
    while (m_strMask.GetLength() < m_strInputTemplate.GetLength())
        m_strMask += ' ';
    // Equal lengths let one position index both strings.
    m_strMask = m_strMask.Left(m_strInputTemplate.GetLength());
    SetValidChars(lpszValid);
}

void CBCGMaskEdit::DisableMask()
{
    m_strMask.Empty();
    m_strInputTemplate.Empty();
}

void CBCGMaskEdit::SetValidChars(LPCSTR lpszValid)
{
    m_strValid = lpszValid;
}

// nPos must lie inside the mask; callers check it against the template's length first.
BOOL CBCGMaskEdit::IsMaskedChar(char ch, int nPos) const
{
    // The character functions are undefined for negative values, which a plain char above 127 can
    // have.
    const int c = static_cast<unsigned char>(ch);
    switch (m_strMask.GetAt(nPos)) {
    case 'D':
        return std::isdigit(c);
    case 'd':
        return std::isdigit(c) || ch == ' ';
    case 'C':
        return std::isalpha(c);
    case 'c':
        return std::isalpha(c) || ch == ' ';
    case 'A':
        return std::isalnum(c);
    case 'a':
        return std::isalnum(c) || ch == ' ';
    case '*':
        return std::isprint(c);
    case '+':
        return ch == '+' || ch == '-' || ch == ' ';
    // Covers the spaces that pad a short mask, so those positions refuse every character.
    default:
        return FALSE;
    }
}

void CBCGMaskEdit::SetMaskedText(LPCSTR lpszValue)
{
    if (!IsMaskEnabled()) {
        SetWindowText(lpszValue);
        return;
    }
    const CString value(lpszValue);
    CString text = m_strInputTemplate;
    int next = 0;
    for (int pos = 0; pos < text.GetLength(); ++pos) {
        if (!IsInputPos(pos))
            continue;
        // Characters that do not fit are dropped. With template "__-__" and digits allowed at the
        // blanks, "12-34" fills 0 and 1, loses its hyphen at position 3 and ends as "12-34".
        while (next < value.GetLength() && !(IsValidChar(value[next]) && IsMaskedChar(value[next], pos)))
            ++next;
        if (next < value.GetLength())
            text.SetAt(pos, value[next++]);
    }
    SetWindowText(text);
}

// Leaves out literals and unfilled positions, so "1_-34" with "_" as the blank gives "134".
CString CBCGMaskEdit::GetMaskedText() const
{
    CString text;
    GetWindowText(text);
    if (!IsMaskEnabled())
        return text;
    CString value;
    for (int pos = 0; pos < text.GetLength() && pos < m_strInputTemplate.GetLength(); ++pos) {
        if (IsInputPos(pos) && text[pos] != m_chMaskInputTemplate)
            value += text[pos];
    }
    return value;
}

// Makes the window text exactly as long as the template, so positions are valid in both: "12" with
// template "__-__" becomes "12-__".
CString CBCGMaskEdit::GetTemplateText() const
{
    CString text;
    GetWindowText(text);
    text = text.Left(m_strInputTemplate.GetLength());
    if (text.GetLength() < m_strInputTemplate.GetLength())
        text += m_strInputTemplate.Mid(text.GetLength());
    return text;
}

void CBCGMaskEdit::TypeChar(char ch)
{
    int start = 0, end = 0;
    GetSel(start, end);
    CString text = GetTemplateText();
    // Blanks the selection in the local copy only; if the character is refused below, the window
    // keeps its text.
    for (int pos = start; pos < end && pos < text.GetLength(); ++pos) {
        if (IsInputPos(pos))
            text.SetAt(pos, m_chMaskInputTemplate);
    }
    int pos = start;
    while (pos < text.GetLength() && !IsInputPos(pos))
        ++pos;
    // The length test comes first, since IsMaskedChar may not be asked about a position past the
    // mask.
    if (pos >= text.GetLength() || !IsValidChar(ch) || !IsMaskedChar(ch, pos)) {
        ::MessageBeep(static_cast<UINT>(-1));
        return;
    }
    text.SetAt(pos, ch);
    SetWindowText(text);
    // SetWindowText moves the caret, so it is put back just after the typed character.
    SetSel(pos + 1, pos + 1);
}

void CBCGMaskEdit::ClearRange(int nStart, int nEnd)
{
    CString text = GetTemplateText();
    // Input positions are blanked instead of removed, so nothing to the right shifts and literals
    // survive.
    for (int pos = nStart; pos < nEnd && pos < text.GetLength(); ++pos) {
        if (IsInputPos(pos))
            text.SetAt(pos, m_chMaskInputTemplate);
    }
    SetWindowText(text);
    SetSel(nStart, nStart);
}

void CBCGMaskEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    const char ch = static_cast<char>(nChar);
    if (!IsMaskEnabled()) {
        // Control characters such as backspace are not printable and so reach the edit control
        // even when a valid set is given.
        if (std::isprint(static_cast<unsigned char>(ch)) && !IsValidChar(ch))
            ::MessageBeep(static_cast<UINT>(-1));
        else
            CEdit::OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    if (nChar == VK_BACK) {
        if (start == end) {
            // Steps back over literals: with "__-__" and the caret at 3, position 2 is skipped and
            // position 1 is cleared.
            do {
                --start;
            } while (start >= 0 && !IsInputPos(start));
            if (start < 0)
                return;
            end = start + 1;
        }
        ClearRange(start, end);
    } else if (std::isprint(static_cast<unsigned char>(ch))) {
        TypeChar(ch);
    }
}

void CBCGMaskEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Delete produces no WM_CHAR, so it has to be caught here.
    if (!IsMaskEnabled() || nChar != VK_DELETE) {
        CEdit::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    int start = 0, end = 0;
    GetSel(start, end);
    if (start == end) {
        // Moves forward over literals to the next input position; at the end of the template
        // nothing is left to clear.
        while (start < m_strInputTemplate.GetLength() && !IsInputPos(start))
            ++start;
        end = start + 1;
    }
    ClearRange(start, end);
}

LRESULT CBCGMaskEdit::OnPaste(WPARAM, LPARAM)
{
    if (!IsMaskEnabled() && m_strValid.IsEmpty())
        return Default();
    CString pasted;
    if (::IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard()) {
        if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
            // Copied into the CString before the clipboard closes; the handle belongs to the
            // clipboard and is not freed.
            pasted = static_cast<LPCSTR>(::GlobalLock(data));
            ::GlobalUnlock(data);
        }
        ::CloseClipboard();
    }
    // Sending each character as WM_CHAR puts pasted text through the same checks as typing. The
    // BYTE cast keeps characters above 127 from being sign-extended.
    for (int i = 0; i < pasted.GetLength(); ++i)
        SendMessage(WM_CHAR, static_cast<BYTE>(pasted[i]));
    return 0;
}
