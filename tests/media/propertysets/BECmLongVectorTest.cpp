/*
 * Checks a list of long values that keeps two indexes into itself, the user's choice and the
 * default. SetValues fills the list and points both indexes at a wanted value, while AddValue and
 * the index setters build the same state step by step. GetSelectedValue tries the user's choice,
 * then the default, then the first value, and reports through its argument when it had to fall
 * back. The indexes and values are persisted together, so a stored index only makes sense with the
 * list stored beside it. The last test covers the helpers that fill in an int property's
 * description and range.
 */
#include "BECmLongVector.h"
#include "PSIntPropertyInfo.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

namespace {
// This value has two uses: it ends the input of SetValues early, and it is what an empty list
// returns as its selected value.
const long kNoValue = CDSCDSLibBECmLongVector::kNoValue;
}

TEST(BECmLongVector, SetValuesChoosesTheDefault)
{
    struct Case
    {
        long defaultValue;
        std::vector<long> values;
        std::vector<long> expected;
        long index;
        long selected;
        BOOL usedDefault;
    };
    const Case cases[] = {
        {44100, {8000, 22050, 44100}, {8000, 22050, 44100}, 2, 44100, FALSE},
        // A default that is not in the list leaves both indexes unset.
        {12345, {8000, 16000}, {8000, 16000}, -1, 8000, TRUE},
        // The first of two equal values is chosen.
        {88, {44, 88, 88, 177}, {44, 88, 88, 177}, 1, 88, FALSE},
        // Values after the terminator are not read.
        {16, {8, 16, kNoValue, 32}, {8, 16}, 1, 16, FALSE},
    };
    for (const Case& c : cases) {
        CDSCDSLibBECmLongVector list;
        list.SetValues(c.defaultValue, c.values);
        EXPECT_EQ(c.expected, list.vlValues);
        EXPECT_EQ(c.index, list.lUserChoice);
        EXPECT_EQ(c.index, list.lDeafultValue);
        // -7 is neither TRUE nor FALSE, so a call that left the flag unwritten would fail in every
        // row.
        BOOL usedDefault = -7;
        EXPECT_EQ(c.selected, list.GetSelectedValue(&usedDefault));
        EXPECT_EQ(c.usedDefault, usedDefault);
    }
}

TEST(BECmLongVector, SetValuesTakesAtMost1001Values)
{
    std::vector<long> values(1200);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<long>(i);
    CDSCDSLibBECmLongVector list;
    // Each value equals its index, so the kept ones are 0 to 1000. The wanted default 1100 is in
    // the input but beyond the cut, so it is not found and the choice stays at -1.
    list.SetValues(1100, values);
    EXPECT_EQ(1001u, list.vlValues.size());
    EXPECT_EQ(1000, list.vlValues.back());
    EXPECT_EQ(-1, list.lUserChoice);
}

TEST(BECmLongVector, TheChosenValueFallsBackToDefaultAndFirst)
{
    CDSCDSLibBECmLongVector list;
    BOOL usedDefault = FALSE;
    EXPECT_EQ(kNoValue, list.GetSelectedValue(&usedDefault));
    // With nothing to select, the flag receives an error code. It is non-zero and so reads as
    // true, but it does not equal TRUE.
    EXPECT_EQ(E_INVALIDARG, usedDefault);
    EXPECT_EQ(E_FAIL, list.SelectValue(5));

    for (long value : {10, 20, 30})
        list.AddValue(value);
    EXPECT_EQ(E_FAIL, list.SetDefaultIndex(3));
    EXPECT_EQ(S_OK, list.SetDefaultIndex(2));
    // The setter refuses -1, so it cannot be used to clear a choice. The user's index is still
    // unset here, which is why the default at index 2 gives 30.
    EXPECT_EQ(E_FAIL, list.SetUserChoice(-1));
    EXPECT_EQ(30, list.GetSelectedValue(&usedDefault));
    EXPECT_TRUE(usedDefault);
    // Writing the field directly avoids the range check in SetDefaultIndex. With both indexes
    // unusable, the first value, 10, is returned.
    list.lDeafultValue = 9;
    EXPECT_EQ(10, list.GetSelectedValue(&usedDefault));
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(E_INVALIDARG, list.SelectValue(25));
    EXPECT_EQ(S_OK, list.SelectValue(20));
    EXPECT_EQ(20, list.GetSelectedValue(nullptr));
}

TEST(BECmLongVector, TravelsUnderItsPersistedNames)
{
    CDSCDSLibBECmLongVector list;
    list.SetInfo("Bitrate", 25908, "Set bitrate for audio stream.", 25909);
    list.SetValues(64, {32, 64});
    const std::string text = PSSaveToXml(&list);
    EXPECT_EQ("<CDSCDSLibBECmLongVector dwDescrSID=\"25909\" dwNameSID=\"25908\" hrChangeable=\"0\" hrVisible=\"0\" "
              "lDeafultValue=\"1\" lUserChoice=\"1\" sDescr=\"Set bitrate for audio stream.\" sName=\"Bitrate\" "
              "vlValues=\"32;64;\"/>",
              text);
    auto read = PSLoadAs<CDSCDSLibBECmLongVector>(text);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(list.vlValues, read->vlValues);
    EXPECT_EQ(1, read->lDeafultValue);

    // A copy takes the values and indexes, not the change handler.
    CDSCDSLibBECmLongVector copy;
    copy = list;
    EXPECT_EQ(list.vlValues, copy.vlValues);
    EXPECT_EQ("Bitrate", copy.sName);
    EXPECT_EQ(1, copy.lUserChoice);
}

TEST(PSIntPropertyInfo, DeclaresAShownValueWithAnUncheckedRange)
{
    CPSTemplProp<int> value;
    EXPECT_EQ(S_OK, PSSetIntPropertyInfo(value, "Level", 1, "The level", 2, S_FALSE));
    EXPECT_EQ(S_OK, value.hrVisible);
    EXPECT_EQ(S_FALSE, value.hrChangeable);
    EXPECT_EQ("The level", value.sDescr);
    // The range is stored as given, even the wrong way round.
    EXPECT_EQ(S_OK, PSSetIntPropertyRange(value, 700, 5, 10, 1, 3));
    // 700 lies outside both limits and is kept without clamping.
    EXPECT_EQ(700, value.value);
    EXPECT_EQ(10, value.minValue);
    EXPECT_EQ(1, value.maxValue);
    EXPECT_EQ(3, value.step);
}
