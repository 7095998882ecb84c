/*
 * Checks a picture property: its size, type text and bytes, and how they are saved, loaded and
 * copied. The bytes are written in one attribute that starts with their count, and loading must
 * not trust a count that the text behind it does not bear out. Copies have their own bytes, so
 * later changes to the source do not reach them.
 */
#include "PSTestClasses.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

TEST(PSPicture, AttributesInNameOrder)
{
    CKOBPSPicture picture;
    EXPECT_EQ(PS_KIND_PICTURE, picture.GetPropertyKind());
    EXPECT_EQ(-1, picture.GetValueType());
    EXPECT_EQ(S_OK, picture.IsVisible());
    EXPECT_EQ(nullptr, static_cast<CPSDOM&>(picture).GetDependencies());
    EXPECT_EQ("<CKOBPSPicture dwDescrSID=\"0\" dwNameSID=\"0\" hrChangeable=\"0\" hrVisible=\"0\" "
              "m_bbPicture=\"00000000\" m_lHeight=\"0\" m_lWidth=\"0\" m_sType=\"\" sDescr=\"\" sName=\"\"/>",
              PSSaveToXml(&picture));

    // Attributes that are absent leave the members at their starting values: the width stays 0
    // while the height becomes 5.
    std::unique_ptr<CPSDOM> loaded(PSLoadFromXml("<CKOBPSPicture m_lHeight=\"5\" m_sType=\"BMP\"/>"));
    auto* read = dynamic_cast<CKOBPSPicture*>(loaded.get());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, read->m_lWidth);
    EXPECT_EQ(5, read->m_lHeight);
    EXPECT_EQ(0u, read->m_bbPicture.GetCount());
}

TEST(PSPicture, ThePictureCountIsBoundByItsText)
{
    // 100 million bytes announced in a few characters, alone or in a vector.
    const auto picture = PSLoadAs<CKOBPSPicture>("<CKOBPSPicture m_bbPicture=\"99999999\"/>");
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(0u, picture->m_bbPicture.GetCount());

    std::string keys;
    std::string items;
    for (int i = 0; i < 20; ++i) {
        // Adding 10 keeps the number at two digits, so the keys run from v0010 to v0029 and have
        // the four digits that the vector requires.
        const std::string key = "v00" + std::to_string(10 + i) + "CKOBPSPicture";
        keys += key + ";A_Z";
        items += "<" + key + " m_bbPicture=\"9999999938G0\"/>";
    }
    const auto vector = PSLoadAs<CPSPropertiesVectorImpl>("<CPSPropertiesVectorImpl m_vsItemsName=\"" + keys + "\">" +
                                                          items + "</CPSPropertiesVectorImpl>");
    ASSERT_NE(nullptr, vector);
    ASSERT_EQ(20, vector->GetCount());
    // All twenty pictures load, but empty. Reserving what they announce would take about 2 billion
    // bytes.
    for (long i = 0; i < vector->GetCount(); ++i)
        EXPECT_EQ(0u, static_cast<CKOBPSPicture*>(vector->GetItem(i))->m_bbPicture.GetCount());
}

TEST(PSPicture, CopiesOwnTheirBytes)
{
    std::vector<BYTE> bytes(1000);
    // The cast wraps at 256: index 37 gives 259, stored as 3.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<BYTE>(i * 7);
    CKOBPSPicture source;
    source.sName = "Phone";
    source.m_lWidth = 176;
    source.m_lHeight = 144;
    source.m_sType = "JPEG";
    source.m_bbPicture.Assign(bytes.data(), static_cast<DWORD>(bytes.size()));

    CKOBPSPicture copy(source);
    CKOBPSPicture assigned;
    assigned = source;
    const BYTE other[] = {1};
    // The source changes after both copies are made, so bytes shared with it would show in the
    // comparison below.
    source.m_bbPicture.Assign(other, sizeof(other));
    source.m_lWidth = 1;
    for (CKOBPSPicture* picture : {&copy, &assigned}) {
        EXPECT_EQ("Phone", picture->sName);
        EXPECT_EQ(176, picture->m_lWidth);
        EXPECT_EQ(144, picture->m_lHeight);
        EXPECT_EQ("JPEG", picture->m_sType);
        EXPECT_EQ(bytes, picture->m_bbPicture.GetBytes());
    }
}

TEST(PSPicture, FormatNumbers)
{
    const char* names[] = {"BMP", "PNG", "JPEG", "ICON", "GIF", "ANI"};
    // A format's number is its place in this list, from 0 for BMP to 5 for ANI. The order is
    // therefore part of what is tested.
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_EQ(long(i), PSPictureFormatNumber(names[i]));
    // Case counts, and an unknown name gives -1.
    EXPECT_EQ(-1, PSPictureFormatNumber("png"));
}
