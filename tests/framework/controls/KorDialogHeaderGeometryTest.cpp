// The dialog header's needed height and the rectangles of its title and description.
#include "KorDialogHeaderGeometry.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogHeaderGeometry, TheContentRaisesTheNeededHeightAboveTheDefaultBandOnlyWhenBig)
{
    const struct
    {
        int margin;
        int iconHeight;
        int titleHeight;
        int descriptionHeight;
        int expected;
    } cases[] = {
        {10, 32, 15, 13, 53},  // the defaults fit the 60-pixel band
        {10, 48, 15, 13, 69},  // a big icon
        {10, 32, 30, 20, 73},  // big fonts
        {20, 32, 15, 13, 73},  // wide margins
        {10, 0, 15, 13, 51},   // the text lines alone
    };
    for (const auto& c : cases) {
        KorDialogHeaderGeometry geometry;
        geometry.nMargin = c.margin;
        geometry.nIconHeight = c.iconHeight;
        geometry.nTitleFontHeight = c.titleHeight;
        geometry.nDescriptionFontHeight = c.descriptionHeight;
        EXPECT_EQ(c.expected, geometry.NeededHeight())
            << c.margin << " " << c.iconHeight << " " << c.titleHeight << " " << c.descriptionHeight;
    }
}

TEST(DialogHeaderGeometry, TitleAndDescriptionSitBesideTheIconColumnIndentedByTheAlignment)
{
    const CRect client(0, 0, 400, 60);
    const struct
    {
        int alignment;
        bool iconColumn;
        CRect title;
        CRect description;
    } cases[] = {
        // Left: 10 + 10 + 32 from the left, 1 + 10 from the right; the description indented on the left.
        {DT_LEFT, true, CRect(52, 10, 389, 25), CRect(62, 25, 389, 60)},
        {DT_RIGHT, true, CRect(52, 10, 389, 25), CRect(52, 25, 379, 60)},
        // Centred: the right edge moves in as far as the left edge did.
        {DT_CENTER, true, CRect(52, 10, 337, 25), CRect(52, 25, 337, 60)},
        {DT_LEFT, false, CRect(10, 10, 389, 25), CRect(20, 25, 389, 60)},
        {DT_CENTER, false, CRect(10, 10, 379, 25), CRect(10, 25, 379, 60)},
    };
    for (const auto& c : cases) {
        KorDialogHeaderGeometry geometry;
        geometry.nAlignment = c.alignment;
        const CRect title = geometry.TitleRect(client, c.iconColumn);
        const CRect description = geometry.DescriptionRect(client, c.iconColumn);
        EXPECT_EQ(c.title, title) << c.alignment << " " << c.iconColumn << ": " << title.left << "," << title.top << ","
                                  << title.right << "," << title.bottom;
        EXPECT_EQ(c.description, description)
            << c.alignment << " " << c.iconColumn << ": " << description.left << "," << description.top << ","
            << description.right << "," << description.bottom;
    }
}

}  // namespace
