/*
 * Turns the packed type word of a message box into buttons, icon, default button and check-box
 * kind, and supplies the captions and layout arithmetic for them. The functions share no state
 * beyond one constant caption table, so they can be called in any order. A default icon must be
 * added to the type before it is decoded, since decoding only copies the icon bits it finds.
 */
#include "KorMessageBoxType.h"

#include "KorAppHelpers.h"

#include <algorithm>
#include <numeric>

namespace {

struct ButtonText
{
    int result;
    const char* builtIn;
    UINT stringId;
};

// Searched by result id for both button captions and answer names. A result id that decoding can
// produce needs a row here, or its button gets an empty caption.
const ButtonText g_buttons[] = {
    {IDOK, "&OK", 30300},
    {IDCANCEL, "&Cancel", 30185},
    {IDABORT, "&Abort", 30188},
    {IDRETRY, "&Retry", 30187},
    {IDIGNORE, "&Ignore", 30186},
    {IDYES, "&Yes", 30190},
    {IDNO, "&No", 30191},
    {9, "&Help", 30189},
    {10, "&Try Again", 30301},
    {11, "&Continue", 30192},
    {KOR_IDYESTOALL, "&Yes to All", 30195},
    {KOR_IDNOTOALL, "&No to All", 30196},
};

}  // namespace

bool KorDecodeMessageBoxType(UINT nType, KorDecodedMessageBoxType& decoded)
{
    // Cleared first so that nothing from an earlier decode survives; for an unknown set the caller
    // gets false with an empty button list.
    decoded = KorDecodedMessageBoxType{};
    decoded.nButtonSet = static_cast<int>(nType & 0x0F);
    const bool yesToAll = (nType & KOR_MB_YESTOALL) != 0;
    const bool noToAll = (nType & KOR_MB_NOTOALL) != 0;
    // The "to all" buttons go directly behind their plain ones. With both bits, set 3 gives Yes,
    // Yes to All, No, No to All, Cancel: five buttons, which the box's six can hold.
    auto yesNo = [&]() {
        decoded.buttons.push_back(IDYES);
        if (yesToAll)
            decoded.buttons.push_back(KOR_IDYESTOALL);
        decoded.buttons.push_back(IDNO);
        if (noToAll)
            decoded.buttons.push_back(KOR_IDNOTOALL);
    };
    switch (decoded.nButtonSet) {
    case 0:
        decoded.buttons = {IDOK};
        break;
    case 1:
        decoded.buttons = {IDOK, IDCANCEL};
        break;
    case 2:
        decoded.buttons = {IDABORT, IDRETRY, IDIGNORE};
        break;
    case 3:
        yesNo();
        decoded.buttons.push_back(IDCANCEL);
        break;
    case 4:
        yesNo();
        break;
    case 5:
        decoded.buttons = {IDRETRY, IDCANCEL};
        break;
    case 6:
        decoded.buttons = {IDCANCEL, 10, 11};
        break;
    default:
        return false;
    }
    decoded.nIcon = nType & 0xF0;
    const int defaultBits = static_cast<int>((nType >> 8) & 0x0F);
    // The index counts the inserted "to all" buttons too: 0x100 on set 4 means No, but Yes to All
    // once that bit is set. An index past the row falls back to the first button, as 0x200 does
    // with OK and Cancel.
    decoded.nDefault = defaultBits >= 1 && defaultBits <= 5 ? defaultBits : 0;
    if (decoded.nDefault >= static_cast<int>(decoded.buttons.size()))
        decoded.nDefault = 0;
    // With both check-box bits set, the asking kind wins.
    decoded.nCheckKind = (nType & KOR_MB_ASK_CHECKBOX)    ? KOR_CHECK_ASK
                         : (nType & KOR_MB_TELL_CHECKBOX) ? KOR_CHECK_TELL
                                                          : KOR_CHECK_NONE;
    decoded.bCancel = std::find(decoded.buttons.begin(), decoded.buttons.end(), IDCANCEL) != decoded.buttons.end();
    decoded.bOk = std::find(decoded.buttons.begin(), decoded.buttons.end(), IDOK) != decoded.buttons.end();
    return true;
}

UINT KorAddDefaultIcon(UINT nType)
{
    // Icon bits already present are kept, even a value without a picture such as 0x50. Otherwise
    // 0x01 becomes 0x31, while set 6 and unknown sets stay without an icon.
    if (nType & 0xF0)
        return nType;
    switch (nType & 0x0F) {
    case 1:
        return nType | 0x30;
    case 2:
    case 5:
        return nType | 0x10;
    case 0:
    case 3:
    case 4:
        return nType | 0x40;
    default:
        return nType;
    }
}

UINT KorMessageBoxIconResource(UINT nIcon)
{
    switch (nIcon) {
    case 0x10:
        return 28060;
    case 0x20:
        return 28062;
    case 0x30:
        return 28059;
    case 0x40:
        return 28061;
    default:
        return 0;
    }
}

CString KorGetButtonCaption(bool bBuiltIn, int nResult)
{
    for (const ButtonText& button : g_buttons) {
        if (button.result == nResult)
            return bBuiltIn ? CString(button.builtIn) : LoadModuleString(button.stringId);
    }
    return CString();
}

CString KorGetAnswerName(int nResult, bool bBuiltIn)
{
    if (nResult == 0)
        return bBuiltIn ? CString("[Always Ask]") : LoadModuleString(30303);
    CString caption = KorGetButtonCaption(bBuiltIn, nResult);
    caption.Remove('&');
    return caption;
}

int KorMessageBoxContentWidth(int textWidth, const std::vector<int>& buttonWidths, int checkWidth, int captionWidth)
{
    // Two buttons of 75 need 150 + 12 + 6 = 168, which leaves a margin of 6 on both sides once the
    // row is centred.
    int buttons = std::accumulate(buttonWidths.begin(), buttonWidths.end(), 0) +
                  6 * static_cast<int>(buttonWidths.size()) + 6;
    return std::max({textWidth, buttons, checkWidth, captionWidth});
}

std::vector<int> KorCentreButtonRow(const std::vector<int>& buttonWidths, int clientWidth)
{
    int total = std::accumulate(buttonWidths.begin(), buttonWidths.end(), 0);
    // Gaps lie only between buttons, so an empty row has none. Two buttons of 75 in a width of 168
    // take 156 and start at 6 and 87. A row wider than the client area starts at a negative
    // position.
    if (!buttonWidths.empty())
        total += 6 * (static_cast<int>(buttonWidths.size()) - 1);
    std::vector<int> lefts;
    int x = (clientWidth - total) / 2;
    for (int width : buttonWidths) {
        lefts.push_back(x);
        x += width + 6;
    }
    return lefts;
}
