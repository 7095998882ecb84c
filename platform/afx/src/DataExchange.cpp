// Data exchange between dialog controls and members, and the validations.
#include "ThreadState.h"

#include <commctrl.h>
#include <stdio.h>
#include <stdlib.h>
#include <vector>

namespace {

// Sets the text only when it changes, so controls do not flicker.
void SetWindowTextIfChanged(HWND hWnd, LPCSTR text)
{
    if (AfxWindowText(hWnd) != text)
        ::SetWindowTextA(hWnd, text);
}

[[noreturn]] void FailWithMessage(CDataExchange* pDX, LPCSTR text)
{
    // The message box comes first, because it takes the focus while open; Fail then puts the focus
    // on the control and throws.
    AfxMessageBox(text, MB_ICONEXCLAMATION);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, LPCSTR format, LPCSTR minText, LPCSTR maxText)
{
    CString message;
    // %1 and %2 are string inserts, so the caller formats the limits and one routine serves whole
    // and real numbers.
    message.FormatMessage(format, minText, maxText);
    FailWithMessage(pDX, message);
}

// The whole text (blanks around it allowed) as a number of the scanf format.
template <class T>
bool ParseNumber(const CString& text, LPCSTR format, T& value)
{
    CString trimmed(text);
    trimmed.Trim();
    char rest = 0;
    // The extra %c catches anything after the number, so exactly one converted field means the
    // whole text was used. "12" gives 1, "12x" gives 2, and an empty text gives EOF.
    return sscanf(trimmed, (CString(format) + "%c"), &value, &rest) == 1;
}

// T must be exactly the type both formats name, since value goes through variable arguments where
// nothing converts it.
template <class T>
void TextNumber(CDataExchange* pDX, int nIDC, T& value, LPCSTR scanFormat, LPCSTR printFormat, LPCSTR failText)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        if (!ParseNumber(AfxWindowText(hWndCtrl), scanFormat, value))
            FailWithMessage(pDX, failText);
    } else {
        CString text;
        text.Format(printFormat, value);
        SetWindowTextIfChanged(hWndCtrl, text);
    }
}

bool ParseDouble(const CString& text, double& value)
{
    CString trimmed(text);
    trimmed.Trim();
    // strtod stops at once on an empty text, with end already at the terminator, so the last check
    // alone would accept a blank field as 0.
    if (trimmed.IsEmpty())
        return false;
    char* end = nullptr;
    value = strtod(trimmed, &end);
    // Text is left over if end is not at the terminator, so "1.5x" is refused.
    return end != nullptr && *end == 0;
}

const char kParseInt[] = "Please enter an integer.";
const char kParseUInt[] = "Please enter a positive integer.";
const char kParseReal[] = "Please enter a number.";
const char kParseByte[] = "Please enter an integer between 0 and 255.";
const char kIntRange[] = "Please enter an integer between %1 and %2.";
const char kRealRange[] = "Please enter a number between %1 and %2.";
const char kStringSize[] = "Please enter no more than %1 characters.";

}  // namespace

// bSaveAndValidate sets the direction for all DDX and DDV routines: TRUE moves from the controls
// to the members, FALSE from the members to the controls.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    if (hWndCtrl == nullptr)
        AfxThrowNotSupportedException();
    // Fail and DDV_MaxChars use this record to find the control, so a validation must directly
    // follow the exchange of its own value.
    m_hWndLastControl = hWndCtrl;
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

void CDataExchange::Fail()
{
    // Only a failed save moves the focus. An edit control also gets its whole text selected, so
    // that typing replaces the bad entry. The exception is thrown in either direction and ends the
    // exchange.
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // The first exchange attaches the object, and later ones find it attached and do nothing. The
    // record of the last control then stays as it was.
    if (rControl.m_hWnd != nullptr)
        return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = AfxWindowText(hWndCtrl);
    else
        SetWindowTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextNumber(pDX, nIDC, value, "%d", "%d", kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextNumber(pDX, nIDC, value, "%u", "%u", kParseUInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextNumber(pDX, nIDC, value, "%ld", "%ld", kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    // The local copy has exactly the type that %lu reads and writes.
    unsigned long number = value;
    TextNumber(pDX, nIDC, number, "%lu", "%lu", kParseUInt);
    value = number;
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextNumber(pDX, nIDC, value, "%hd", "%hd", kParseInt);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    int number = value;
    TextNumber(pDX, nIDC, number, "%d", "%d", kParseByte);
    if (pDX->m_bSaveAndValidate) {
        // Parsing as int lets 300 or -1 arrive whole and be refused here, before the cast could
        // wrap them. The member is written only after this check.
        if (number < 0 || number > 255)
            FailWithMessage(pDX, kParseByte);
        value = static_cast<BYTE>(number);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        if (!ParseDouble(AfxWindowText(hWndCtrl), value))
            FailWithMessage(pDX, kParseReal);
    } else {
        CString text;
        // 15 significant digits hide the binary rounding: 0.1 shows as 0.1, where 17 digits would
        // show 0.10000000000000001.
        text.Format("%.15g", value);
        SetWindowTextIfChanged(hWndCtrl, text);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    double number = value;
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        if (!ParseDouble(AfxWindowText(hWndCtrl), number))
            FailWithMessage(pDX, kParseReal);
        value = static_cast<float>(number);
    } else {
        CString text;
        // A float holds fewer digits, so 6 are shown; with 15, 0.1f would appear as
        // 0.100000001490116.
        text.Format("%.6g", number);
        SetWindowTextIfChanged(hWndCtrl, text);
    }
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0));
    } else {
        // The button states are 0, 1 and 2 for unchecked, checked and indeterminate. Another value
        // is reset to 0 in the member too, not just on screen.
        if (value < 0 || value > 2)
            value = 0;
        ::SendMessageA(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Stays -1 if no button of the group is checked.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // nIDC names the first button of the group. The index counts radio buttons only, so a label
    // between them does not shift it; with the third button checked the value is 2.
    int iButton = 0;
    do {
        if (::SendMessageA(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) {
            if (pDX->m_bSaveAndValidate) {
                if (::SendMessageA(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = iButton;
            } else {
                ::SendMessageA(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            ++iButton;
        }
        // The test for WS_GROUP comes after the step, because the first button normally carries
        // that style itself. The next control that has it starts another group and ends the loop.
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // -1 stands for no selection in both directions: CB_GETCURSEL returns it, and CB_SETCURSEL
    // clears the selection for it.
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

CString ComboText(HWND hWndCtrl)
{
    // A drop-down list answers its selected item's text.
    int sel = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETCURSEL, 0, 0));
    // The low two style bits hold the kind of combo box. They are compared as a whole, because the
    // value for a drop-down list contains the bits of the other two kinds.
    if ((::GetWindowLongA(hWndCtrl, GWL_STYLE) & 0x3) == CBS_DROPDOWNLIST) {
        if (sel == CB_ERR)
            return CString();
        int length = static_cast<int>(::SendMessageA(hWndCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0));
        // One more byte holds the terminator, and an error length, which is negative, counts as 0.
        std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
        ::SendMessageA(hWndCtrl, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
        return CString(buffer.data());
    }
    return AfxWindowText(hWndCtrl);
}

}  // namespace

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        // On loading, CB_SELECTSTRING takes the first item that begins with the value, ignoring
        // case, so "Ab" can select "Abc". Without a match the value is set as the window text.
        value = ComboText(hWndCtrl);
    } else if (::SendMessageA(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))) == CB_ERR) {
        SetWindowTextIfChanged(hWndCtrl, value);
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ComboText(hWndCtrl);
        return;
    }
    // Matches the whole item, still ignoring case. This message only finds the item, so selecting
    // it takes a second one.
    int index = static_cast<int>(::SendMessageA(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value))));
    if (index != CB_ERR)
        ::SendMessageA(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    else
        SetWindowTextIfChanged(hWndCtrl, value);
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int sel = static_cast<int>(::SendMessageA(hWndCtrl, LB_GETCURSEL, 0, 0));
        // Emptied first, so that a list without a selection saves an empty string and not the old
        // value.
        value.Empty();
        if (sel != LB_ERR) {
            int length = static_cast<int>(::SendMessageA(hWndCtrl, LB_GETTEXTLEN, static_cast<WPARAM>(sel), 0));
            std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
            ::SendMessageA(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(buffer.data()));
            value = buffer.data();
        }
        return;
    }
    ::SendMessageA(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(static_cast<LPCSTR>(value)));
}

void AFXAPI DDX_Slider(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(hWndCtrl, TBM_GETPOS, 0, 0));
    else
        ::SendMessageA(hWndCtrl, TBM_SETPOS, TRUE, value);
}

void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // On loading, the limit goes to the edit control prepared just before; after any other
        // kind of control nothing is sent.
        if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
        return;
    }
    // Still needed on saving, because EM_LIMITTEXT limits typing but not text set by the program.
    // With a limit of 10, 10 characters pass and 11 fail.
    if (value.GetLength() > nChars) {
        CString count;
        count.Format("%d", nChars);
        CString message;
        message.FormatMessage(kStringSize, static_cast<LPCSTR>(count));
        FailWithMessage(pDX, message);
    }
}

void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    // Widening to long loses nothing, so both types share one check and one message.
    DDV_MinMaxLong(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    // Both limits are allowed values, and loading is not checked. With limits 1 and 10, saving 0
    // shows "Please enter an integer between 1 and 10."
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%ld", minVal);
    maxText.Format("%ld", maxVal);
    FailRange(pDX, kIntRange, minText, maxText);
}

void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    // The unsigned check stays apart from the signed one, because large values such as 4000000000
    // do not fit a 32-bit long.
    DDV_MinMaxDWord(pDX, value, minVal, maxVal);
}

void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%lu", static_cast<unsigned long>(minVal));
    maxText.Format("%lu", static_cast<unsigned long>(maxVal));
    FailRange(pDX, kIntRange, minText, maxText);
}

void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, const double& value, double minVal, double maxVal)
{
    // Written as a test for being inside the range, so a NaN, for which both comparisons are
    // false, is refused.
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString minText, maxText;
    minText.Format("%.15g", minVal);
    maxText.Format("%.15g", maxVal);
    FailRange(pDX, kRealRange, minText, maxText);
}
