#include "KorCurrentDialogs.h"

#include <gtest/gtest.h>

// A modeless dialog named first and a modal one named meanwhile, forgotten in
// either order: the one that stays named is current, then none.
TEST(KorCurrentDialogs, NamesAreForgottenInEitherOrder)
{
    CWnd modeless, modal;
    for (const bool modelessFirst : {true, false}) {
        CKorCurrentDialogs dialogs;
        dialogs.Name(&modeless);
        dialogs.Name(&modal);
        EXPECT_EQ(&modal, dialogs.Current());
        dialogs.Forget(modelessFirst ? &modeless : &modal);
        EXPECT_EQ(modelessFirst ? &modal : &modeless, dialogs.Current());
        dialogs.Forget(modelessFirst ? &modal : &modeless);
        EXPECT_EQ(nullptr, dialogs.Current());
    }
}

TEST(KorCurrentDialogs, ADialogNamedTwiceStaysCurrentUntilBothAreForgotten)
{
    CWnd dialog, other;
    CKorCurrentDialogs dialogs;
    dialogs.Name(&dialog);
    dialogs.Name(&other);
    dialogs.Name(&dialog);
    dialogs.Forget(&dialog);
    EXPECT_EQ(&other, dialogs.Current());
    dialogs.Forget(&other);
    EXPECT_EQ(&dialog, dialogs.Current());
    dialogs.Forget(&dialog);
    EXPECT_EQ(nullptr, dialogs.Current());
}
