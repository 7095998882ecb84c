// The pack's masked edit. The mask says what each position takes: D a digit,
// d a digit or blank, C a letter, c a letter or blank, A a letter or digit,
// a a letter, digit or blank, * any printable character, + a sign ('+' or
// '-') or blank. The input template is as long as the mask; its positions
// holding the input character take typed characters, the others are fixed
// text. A typed character overwrites the next input position; one that does
// not fit, or that is not among the valid characters, is refused, and the
// text never grows beyond the template. Without a mask only the valid
// characters (when given) restrict what is typed.
#pragma once

#include <afxwin.h>

class CBCGMaskEdit : public CEdit
{
    DECLARE_DYNAMIC(CBCGMaskEdit)
public:
    void EnableMask(LPCSTR lpszMask, LPCSTR lpszInputTemplate, char chMaskInputTemplate = '_',
                    LPCSTR lpszValid = nullptr);
    void DisableMask();
    // The characters that may be typed; null or empty for any.
    void SetValidChars(LPCSTR lpszValid = nullptr);
    BOOL IsMaskEnabled() const { return !m_strMask.IsEmpty(); }

    // Shows the value's characters in the template's input positions, in
    // order, leaving out those that do not fit.
    void SetMaskedText(LPCSTR lpszValue);
    // The filled input positions' characters (the whole text without a mask).
    CString GetMaskedText() const;

protected:
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    BOOL IsInputPos(int nPos) const { return m_strInputTemplate.GetAt(nPos) == m_chMaskInputTemplate; }
    BOOL IsValidChar(char ch) const { return m_strValid.IsEmpty() || m_strValid.Find(ch) >= 0; }
    // Whether the character may stand at an input position of the mask.
    BOOL IsMaskedChar(char ch, int nPos) const;
    // The window text, as long as the template.
    CString GetTemplateText() const;
    // Types one character at the caret (the selection's input positions cleared first).
    void TypeChar(char ch);
    // Empties the input positions from nStart up to nEnd and puts the caret at nStart.
    void ClearRange(int nStart, int nEnd);

    CString m_strMask;
    CString m_strInputTemplate;
    char m_chMaskInputTemplate = '_';
    CString m_strValid;
};
