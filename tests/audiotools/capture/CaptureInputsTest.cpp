// The input list read from a recorder: rows per source, the mapper rule,
// devices that may not record and devices without sources.
#include "FakeCaptureObjects.h"

#include <CaptureInputs.h>

#include <gtest/gtest.h>

namespace {

// Turns the rows into plain strings, so that a whole list is compared, order included, and printed
// when it differs.
std::vector<std::string> Texts(const CaptureInputList& list)
{
    std::vector<std::string> texts;
    for (const CaptureInputRow& row : list.rows)
        texts.emplace_back(row.strText.GetString());
    return texts;
}

}  // namespace

TEST(CaptureInputs, OneRowPerSourceWithDeviceAndSourceInItsData)
{
    FakeRecorder recorder(
        {{L"Line card", true, {{L"Line"}, {L"Microphone", true}}}, {L"USB In", true, {{L"Capture"}}}});
    const CaptureInputList list = ReadCaptureInputs(recorder);
    EXPECT_EQ(Texts(list),
              (std::vector<std::string>{"Line card - Line", "Line card - Microphone", "USB In - Capture"}));
    ASSERT_EQ(list.rows.size(), 3u);
    // The high word holds the device and the low word the source. Microphone is source 1 of device
    // 0, giving 0x00000001; Capture is source 0 of device 1, giving 0x00010000.
    EXPECT_EQ(list.rows[1].dwData, 0x00000001u);
    EXPECT_EQ(list.rows[2].dwData, 0x00010000u);
    EXPECT_EQ(list.nSelectedRow, 1);
    EXPECT_EQ(list.nDeviceCount, 2);
}

TEST(CaptureInputs, TheLastSelectedSourceWinsAndNoneMeansRowZero)
{
    // With both sources selected, the later row 1 replaces row 0. With none selected the result is
    // also a valid row, 0, so it doesn't tell whether a source was really selected.
    FakeRecorder both({{L"A", true, {{L"1", true}, {L"2", true}}}});
    EXPECT_EQ(ReadCaptureInputs(both).nSelectedRow, 1);
    FakeRecorder none({{L"A", true, {{L"1"}, {L"2"}}}});
    EXPECT_EQ(ReadCaptureInputs(none).nSelectedRow, 0);
}

TEST(CaptureInputs, OnlyTheMapperIsHiddenAndOnlyBesideOtherDevices)
{
    // The mapper stays when it is the only device, since hiding it would leave no row. Its name is
    // matched regardless of case and of the space in "Sound Mapper", but the word Microsoft alone
    // isn't enough: the LifeCam keeps its row.
    const struct
    {
        std::vector<FakeDevice> devices;
        std::vector<std::string> rows;
    } cases[] = {
        {{{L"Microsoft Sound Mapper", true, {{L"In"}}}}, {"Microsoft Sound Mapper - In"}},
        {{{L"Microsoft Sound Mapper", true, {{L"In"}}}, {L"Card", true, {{L"Line"}}}}, {"Card - Line"}},
        {{{L"MICROSOFT SOUNDMAPPER", true, {{L"In"}}}, {L"Card", true, {{L"Line"}}}}, {"Card - Line"}},
        {{{L"Microsoft LifeCam", true, {{L"Mic"}}}, {L"Card", true, {{L"Line"}}}},
         {"Microsoft LifeCam - Mic", "Card - Line"}},
    };
    for (const auto& c : cases) {
        FakeRecorder recorder(c.devices);
        // The first expected row labels a failure, so each case needs at least one.
        EXPECT_EQ(Texts(ReadCaptureInputs(recorder)), c.rows) << c.rows.front();
    }
}

TEST(CaptureInputs, DevicesThatMayNotRecordOrHaveNoSourcesCountWithoutRows)
{
    FakeRecorder recorder({{L"Off", false, {{L"Line"}}}, {L"Empty", true, {}}, {L"Card", true, {{L"Line"}}}});
    const CaptureInputList list = ReadCaptureInputs(recorder);
    EXPECT_EQ(list.nDeviceCount, 3);
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"Card - Line"}));
    ASSERT_EQ(list.rows.size(), 1u);
    // Skipped devices keep their numbers: Card is the third device, so its data holds device 2
    // although its row is the first.
    EXPECT_EQ(list.rows[0].dwData, 0x00020000u);
}

TEST(CaptureInputs, NoDeviceGivesNoRows)
{
    // The fake reports -1 as the highest device index here, which must come out as a count of 0
    // and no pass over the devices.
    FakeRecorder recorder({});
    const CaptureInputList list = ReadCaptureInputs(recorder);
    EXPECT_TRUE(list.rows.empty());
    EXPECT_EQ(list.nDeviceCount, 0);
}
