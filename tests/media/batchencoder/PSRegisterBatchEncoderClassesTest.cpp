/*
 * Checks the table of batch encoder classes from which the property system makes objects by name.
 * One test fixes the table's names and their order and compares each with the class name that the
 * entry's prototype reports. The other goes through the registry: for each table entry it makes an
 * object by name, writes it as XML, reads that back, writes it again and clones it. It relies on
 * the classes being registered before the first object is made.
 */
#include "../propertysets/PSTestXml.h"
#include "PSClassRegistry.h"
#include "PSRegisterBatchEncoderClasses.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

TEST(PSRegisterBatchEncoderClasses, EveryClassInItsOrder)
{
    const char* const names[] = {
        "CDSLibBESourceSegment",
        "CDSLibBEOneFileSource",
        "CDSLibBEDestStream",
        "CDSLibBEJobEntry",
        "CPropContainerFormat",
        "CPropContainer3GPPSpecification",
        "CDSLibBECmResizeMethod",
        "CDSLibBECmFileFormatSettings",
        "CDSLibBECmDeviceFormatSettings",
        "CDSLibBECmDeviceScreenSize",
        "CDSLibBEProfile",
        "CDSLibBEThreeProfilesSet",
        "CDSLibBEProfilesManager",
        "CPropQVM2EncoderFOURCCs",
        "CPropEncoderProfile",
        "CPropVideoQuality",
        "CPropQuantizationMode",
        "CPropPsychovisualLevel",
        "CPropContentType",
        "CPropInterlaced",
        "CDSLibBECmVideoSettingQVM2",
        "CDSLibBECmVideoSettingWMV",
        "QVM2x2PropertyAVCProfile",
        "CDSLibBECmVideoSettingMJPEG",
        "CDSLibBECmVideoSettings",
        "CDSLibBECmVideoSettingFLV",
        "CDSCDSLibBECmLongVector",
        "CDSCDSLibBECmAudioBitrateMode",
        "CDSCDSLibBECmAudioSettingsStereomode",
        "CDSLibBECmAudioSettingsLameEncoder",
        "CDSLibBECmAudioSettingsAMREncoder",
        "CDSLibBECmAudioSettingsG726Encoder",
        "CDSLibBECmAudioSettingsOGGEncoder",
        "CDSLibBECmAudioSettingsAACEncoder",
        "CDSLibBECmAudioSettingsWMAEncoder",
        "CDSLibBECmAudioSettingsIMAADPCMEncoder",
        "CDSLibBECmAudioSettingsPCMEncoder",
        "CDSLibBECmAudioSettings",
    };
    // A class added to or taken from the table stops the build here until the list above follows,
    // and equal sizes let one index serve both arrays below.
    static_assert(std::size(names) == std::size(kPSBatchEncoderClasses), "38 classes");
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_STREQ(names[i], kPSBatchEncoderClasses[i].name);
        EXPECT_EQ(names[i], kPSBatchEncoderClasses[i].makePrototype()->GetClassName());
    }
}

TEST(PSRegisterBatchEncoderClasses, EveryClassIsMadeByNameAndSurvivesXml)
{
    // The test environment made the first call; another one changes nothing.
    PSRegisterBatchEncoderClasses();
    for (const PSBatchEncoderClass& entry : kPSBatchEncoderClasses) {
        std::unique_ptr<CPSDOM> object(PSCreateObject(entry.name));
        // A null object would be dereferenced next, so the test ends at the first class that
        // cannot be made.
        ASSERT_NE(nullptr, object) << entry.name;
        EXPECT_EQ(entry.name, object->GetClassName());
        const std::string text = PSSaveToXml(object.get());
        ASSERT_FALSE(text.empty()) << entry.name;
        std::unique_ptr<CPSDOM> read(PSLoadFromXml(text));
        ASSERT_NE(nullptr, read) << entry.name;
        EXPECT_EQ(entry.name, read->GetClassName());
        // Comparing the second text with the first checks the whole saved state without naming a
        // property of any class.
        EXPECT_EQ(text, PSSaveToXml(read.get())) << entry.name;
        // Starting from null keeps the delete harmless if the call fails without setting the
        // pointer.
        CPSDOM* clone = nullptr;
        EXPECT_EQ(S_OK, PSCloneObject(&clone, object.get())) << entry.name;
        delete clone;
    }
    // The framework's own classes are registered as well.
    EXPECT_NE(nullptr, std::unique_ptr<CPSDOM>(PSCreateObject("PROP_BOOL")));
}
