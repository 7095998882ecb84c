#include "KorBusyClaims.h"

#include <gtest/gtest.h>

#include <optional>

// Two overlapping runs end in either order: the counter is busy until the last has ended.
TEST(KorBusyClaims, TwoOverlappingClaimsEndInEitherOrder)
{
    for (const bool firstEndsFirst : {true, false}) {
        CKorBusyClaims claims;
        std::optional<CKorBusyClaim> first(std::in_place, &claims);
        std::optional<CKorBusyClaim> second(std::in_place, &claims);
        (firstEndsFirst ? first : second).reset();
        EXPECT_TRUE(claims.IsBusy()) << firstEndsFirst;
        (firstEndsFirst ? second : first).reset();
        EXPECT_FALSE(claims.IsBusy()) << firstEndsFirst;
    }
}

TEST(KorBusyClaims, AClaimWithoutCountsNothing)
{
    CKorBusyClaims claims;
    const CKorBusyClaim none(nullptr);
    EXPECT_FALSE(claims.IsBusy());
}
