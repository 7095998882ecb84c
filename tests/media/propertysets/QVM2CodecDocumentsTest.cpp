/*
 * Checks the XML of two encoder documents, one made of nested configurations and one flat. Each is
 * saved, its text is examined, and the text is loaded again to show that nothing is lost.
 */
#include "QVM2CodecDocuments.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

TEST(QVM2CodecDocuments, TheProfileSetHoldsSevenEmptyConfigurations)
{
    CDSLibQVM2EncoderProfiles profiles;
    const std::string text = PSSaveToXml(&profiles);
    // The root has no attributes, and m_UsersChoice comes first because the children are sorted by
    // character code, where "U" precedes "p".
    EXPECT_EQ(0u, text.find("<CDSLibQVM2EncoderProfiles><m_UsersChoice>"));
    size_t configurations = 0;
    for (const char* member : {"m_profUser", "m_profUnrestricted", "m_profHandheld", "m_profPortable",
                               "m_profHomeTheatre", "m_profHighDefinition", "m_UsersChoice"}) {
        const size_t start = text.find(std::string("<") + member + ">");
        ASSERT_NE(std::string::npos, start) << member;
        const size_t end = text.find(std::string("</") + member + ">", start);
        // Runs from the member's opening tag up to, but not including, its closing tag.
        const std::string configuration = text.substr(start, end - start);
        size_t elements = 0;
        // Starting at 1 skips the member's own opening tag, so just the elements inside are
        // counted.
        for (size_t at = configuration.find("<", 1); at != std::string::npos; at = configuration.find("<", at + 1))
            ++elements;
        EXPECT_EQ(41u, elements) << member;
        EXPECT_NE(std::string::npos, configuration.find("<twopass_path bCanNullLength=\"1\" defValue=\"\""));
        EXPECT_NE(std::string::npos, configuration.find("<rcdeviation defValue=\"0\""));
        // The search is case-sensitive: it finds no defValue, but would find a value of 1, 10 or
        // 128.
        EXPECT_EQ(std::string::npos, configuration.find("value=\"1"));
        ++configurations;
    }
    EXPECT_EQ(7u, configurations);
    auto read = PSLoadAs<CDSLibQVM2EncoderProfiles>(text);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(text, PSSaveToXml(read.get()));
}

TEST(QVM2CodecDocuments, TheFlashVideoDocumentIsOneElement)
{
    // The file name holds an accented letter that the text stores as the single byte 0xE9, its
    // code in code page 1252. Under another code page the expected text would not fit.
    if (GetACP() != 1252)
        GTEST_SKIP() << "the test's file name needs code page 1252";
    QVM2x2FLVEncoderDoc doc;
    doc.sTempFileName = L"C:\\Temp\\video\u00e9.log";
    doc.iMinGOPInterval = 5;
    doc.iMaxGOPInterval = 50;
    doc.dBitrateVariance = 0.75;
    doc.iQuality = 85;
    doc.iBitrate = 510;
    doc.sEncodingMode = "twopass_abr_first_pass";
    doc.sMotionEstimationMethod = "normal";
    const std::string text = PSSaveToXml(&doc);
    // The two VBV members were never set and are still written, as 0.
    EXPECT_EQ("<QVM2x2FLVEncoderDoc dBitrateVariance=\"0.75\" iBitrate=\"510\" iMaxGOPInterval=\"50\" "
              "iMinGOPInterval=\"5\" iQuality=\"85\" iVBVMaxBitrate=\"0\" iVBVMinBitrate=\"0\" "
              "sEncodingMode=\"twopass_abr_first_pass\" sMotionEstimationMethod=\"normal\" "
              "sTempFileName=\"C:\\Temp\\video\xe9.log\"/>",
              text);
    auto read = PSLoadAs<QVM2x2FLVEncoderDoc>(text);
    ASSERT_NE(nullptr, read);
    // The byte 0xE9 must have become the wide character U+00E9 again.
    EXPECT_EQ(doc.sTempFileName, read->sTempFileName);
    EXPECT_EQ(510, read->iBitrate);
}
