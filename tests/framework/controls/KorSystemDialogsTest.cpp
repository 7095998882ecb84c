// The system's dialogs replaced for a scope, and back after it.
#include "FakeSystemDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(KorSystemDialogs, ScopesPutTheirDialogsInPlaceAndTheSystemsComeBackInOrder)
{
    IKorSystemDialogs* pSystem = &KorSystemDialogs();
    {
        CFakeSystemDialogs outer;
        EXPECT_EQ(&outer, &KorSystemDialogs());
        {
            CFakeSystemDialogs inner;
            EXPECT_EQ(&inner, &KorSystemDialogs());
        }
        EXPECT_EQ(&outer, &KorSystemDialogs());
    }
    EXPECT_EQ(pSystem, &KorSystemDialogs());
}

}  // namespace
