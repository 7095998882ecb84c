// The rules of the program's message box: what a type word asks for
// (buttons, icon, default button, check box), the button captions and
// answer names, the default icon of a button set, and the box's sizing.
#pragma once

#include <afx.h>

#include <vector>

// Framework bits of the type word beyond MFC's.
enum : UINT {
    KOR_MB_ASK_CHECKBOX = 0x01000000,
    KOR_MB_TELL_CHECKBOX = 0x02000000,
    KOR_MB_YESTOALL = 0x04000000,
    KOR_MB_NOTOALL = 0x08000000,
    KOR_MB_BUILTIN_CAPTIONS = 0x10000000,
    KOR_MB_NOSOUND = 0x80000000,
};

// Result ids beyond the system's.
enum : int {
    KOR_IDYESTOALL = 12,
    KOR_IDNOTOALL = 13,
};

// Check-box kinds.
enum : int {
    KOR_CHECK_NONE = 0,
    KOR_CHECK_TELL = 1,
    KOR_CHECK_ASK = 2,
};

struct KorDecodedMessageBoxType
{
    int nButtonSet;
    std::vector<int> buttons;  // result ids, left to right
    UINT nIcon;                // 0x10, 0x20, 0x30, 0x40 or 0
    int nDefault;              // index of the default button
    int nCheckKind;
    bool bCancel;  // a Cancel button is shown
    bool bOk;      // an OK button is shown
};

// False for an unknown button set (the box then answers IDCANCEL without showing).
bool KorDecodeMessageBoxType(UINT nType, KorDecodedMessageBoxType& decoded);
// The type with the icon of its button set when it has none: exclamation for
// OK/Cancel, stop for Abort/Retry/Ignore and Retry/Cancel, information for
// OK, Yes/No/Cancel and Yes/No.
UINT KorAddDefaultIcon(UINT nType);
// The "PNG" resource drawn for the icon bits; 0 without.
UINT KorMessageBoxIconResource(UINT nIcon);
// The caption of a result id's button (built-in English or from the string table); empty for others.
CString KorGetButtonCaption(bool bBuiltIn, int nResult);
// The caption without "&"; for 0 "[Always Ask]".
CString KorGetAnswerName(int nResult, bool bBuiltIn);

// The content width: the largest of the text, the buttons (each +6, +6),
// the check box (text + check mark + 5) and the caption (text + icon + caption button + 10).
int KorMessageBoxContentWidth(int textWidth, const std::vector<int>& buttonWidths, int checkWidth, int captionWidth);
// The left edges of a row of buttons 6 apart, centred in the client width.
std::vector<int> KorCentreButtonRow(const std::vector<int>& buttonWidths, int clientWidth);
