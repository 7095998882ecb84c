// The drive wrapper's error record, its refusals without an open drive, and
// the small helpers around it.
#include "RecorderFixture.h"

#include "CutlaneBurnerGrabber.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>

using Cutlane::BurnerGrabber;
using namespace CutlaneLib;

namespace {

TEST(BurnerGrabberErrors, ErrorNamesJoinNameAndText)
{
    const struct
    {
        // 20 is the last code with a name, so 21 and -3 test both ends of the range. Outside it
        // the number itself takes the place of the name.
        int code;
        const char* text;
    } cases[] = {
        {0, "EN_SUCCESS: Nothing really happened, operation completed successfuly"},
        {2, "EN_INVALID_INPUT_PARAMETER: User input parameter is not valid"},
        {7, "EN_SCSI_DEVICE_BUSY: SCSI device is busy for a while"},
        {14, "EN_USER_EXCEPTION: This is not a real exception just the result of user interaction"},
        {20, "EN_RANGE: Passed range is not valid"},
        {21, "21: <unknown EN>"},
        {-3, "-3: <unknown EN>"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, Cutlane::GetErrorName(c.code)) << c.code;
}

TEST(BurnerGrabberErrors, MediaUnitRates)
{
    const struct
    {
        // The figures are the KB/s of one speed step. Types without a group of their own, such as
        // 0 and 15, fall back to the CD rate of 176.4, which is 44100 frames of 4 bytes a second.
        int mediaType;
        double rate;
    } cases[] = {{9, 1385}, {4, 1385}, {21, 1385}, {19, 8991}, {17, 8991}, {1, 176.4}, {0, 176.4}, {15, 176.4}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.rate, Cutlane::GetMediaUnitRate(c.mediaType)) << c.mediaType;
}

TEST(BurnerGrabberErrors, TheAudioTableTakes100TracksAndCutsLongPaths)
{
    auto table = std::make_unique<AudioTrackTable>();
    *table = AudioTrackTable();
    // The flags and a reserved byte are filled beforehand to show which parts of an entry the call
    // touches: it clears the two flags and leaves the reserved byte.
    table->entries[0].flags[0] = table->entries[0].flags[1] = 1;
    table->entries[0].reserved1[0] = 9;
    const std::string longPath(300, 'a');
    EXPECT_EQ(0, Cutlane::AddAudioTableEntry(table.get(), longPath.c_str()));
    // A path field holds 260 characters with the terminator, so 259 of the 300 remain.
    EXPECT_EQ(std::string(259, 'a'), table->entries[0].path);
    EXPECT_EQ(0, table->entries[0].flags[0] + table->entries[0].flags[1]);
    EXPECT_EQ(9, table->entries[0].reserved1[0]);  // left as the caller set it
    // The return value is the index of the entry just filled. With entry 0 taken above, these
    // calls fill 1 to 99 and the table is full.
    for (int i = 1; i < 100; ++i)
        ASSERT_EQ(i, Cutlane::AddAudioTableEntry(table.get(), "C:\\t.wav"));
    // A copy of the full table is compared byte by byte after the refused call, which shows that
    // -1 comes without a partial write.
    const auto before = std::make_unique<AudioTrackTable>(*table);
    EXPECT_EQ(-1, Cutlane::AddAudioTableEntry(table.get(), "C:\\more.wav"));
    EXPECT_EQ(0, memcmp(before.get(), table.get(), sizeof(AudioTrackTable)));
}

TEST(BurnerGrabberErrors, ADriveThatWasNeverOpenedRefusesEveryCall)
{
    BurnerGrabber grabber;
    DWORD speed = 0xFFFF, speeds[4];
    bool flag1, flag2;
    // The ten pointers may share one variable because the call is refused before any result
    // matters, and the flags are not read afterwards.
    bool* flags[10] = {&flag1, &flag1, &flag1, &flag1, &flag1, &flag1, &flag1, &flag1, &flag1, &flag1};
    DiscInformation disc = {};
    auto list = std::make_unique<SaoTrackList>();
    const struct
    {
        const char* what;
        // The calls have different parameters, so each is wrapped in a function that returns its
        // success. They capture by reference, so the variables above have to outlive the table.
        std::function<bool()> call;
    } cases[] = {
        {"TestUnitReady", [&] { return grabber.TestUnitReady(); }},
        {"GetCapabilities", [&] { return grabber.GetCapabilities(flags); }},
        {"GetBUP", [&] { return grabber.GetBUP(&flag1, &flag2); }},
        {"SetSpeeds", [&] { return grabber.SetSpeeds(0xFFFF, 0xFFFF); }},
        {"GetSpeeds", [&] { return grabber.GetSpeeds(&speeds[0], &speeds[1], &speeds[2], &speeds[3]); }},
        {"SetWriteSpeed", [&] { return grabber.SetWriteSpeed(&speed); }},
        {"WriteAudioSessionAtOnce", [&] { return grabber.WriteAudioSessionAtOnce(list.get()); }},
        {"WriteImage", [&] { return grabber.WriteImage("C:\\disc.iso"); }},
        {"GetDiscInformation", [&] { return grabber.GetDiscInformation(&disc); }},
        {"Erase", [&] { return grabber.Erase(ERASE_QUICK); }},
        {"Eject", [&] { return grabber.Eject(); }},
        {"Abort", [&] { return grabber.Abort(); }},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.call()) << c.what;
        // Being refused is not enough: the error record has to give the parameter error and not a
        // drive error. The streamed name shows which call failed the check.
        EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, grabber.GetErrorCode()) << c.what;
    }
    // This call returns a type instead of a success flag and so stands outside the table. Its
    // answer without a drive is 0.
    EXPECT_EQ(0, grabber.GetMediaType());
    EXPECT_EQ(EN_INVALID_INPUT_PARAMETER, grabber.GetErrorCode());
    const CString expected = "EN: 'EN_INVALID_INPUT_PARAMETER: User input parameter is not valid'(2) SE: 0 ET: ''";
    const CString text = grabber.FormatLastError();
    EXPECT_EQ(0, text.Find("BurnerGrabber ")) << text.GetString();
    // Checks that the text ends with the expected part: with 120 characters in all and 85
    // expected, it must be found at 35. Whatever stands between the class name and this part is
    // left open.
    EXPECT_EQ(text.GetLength() - expected.GetLength(), text.Find(expected)) << text.GetString();
    EXPECT_STREQ(text, Cutlane::GetLastErrorText(&grabber));
    // A null wrapper gives an empty text, so callers may ask without checking first.
    EXPECT_STREQ("", Cutlane::GetLastErrorText(nullptr));
}

class BurnerGrabberDrive : public RecorderFixture
{
};

TEST_F(BurnerGrabberDrive, AFailedCommandReportsItsDumpsAndASuccessClearsTheRecord)
{
    BurnerGrabber grabber;
    // The fixture puts no disc into recorder 1. Opening works without one, and the first command
    // that needs a medium fails.
    ASSERT_TRUE(grabber.Open(kRecorder1, 0, false)) << grabber.FormatLastError().GetString();
    EXPECT_FALSE(grabber.TestUnitReady());  // no disc
    EXPECT_EQ(EN_SCSI_CDB_FAILED, grabber.GetErrorCode());
    const CString text = grabber.FormatLastError();
    // After a failed command the record also carries the library's error text and dumps of the
    // command and sense bytes. The refusals without a drive end after an empty ET. The search
    // allows for the text that precedes this part.
    EXPECT_NE(-1, text.Find("EN: 'EN_SCSI_CDB_FAILED: SCSI CDB delivery failed, check CDB_FAILURE_INFORMATION for "
                            "details'(8) SE: 0 ET: 'Medium not present' CDB: TransportStatus:0 TargetStatus:2 "
                            "HostAdapterStatus:0 CDB-Dump:'00 00 00 00 00 00' Sense-Dump:'70 00 02 00 00 00 00 0A "
                            "00 00 00 00 3A 00 00 00 00 00'"))
        << text.GetString();

    // The same wrapper moves to the other recorder without a Close in between. The error of the
    // first drive must not survive the successful command that follows.
    ASSERT_TRUE(grabber.Open(kRecorder0, 0, false));
    EXPECT_TRUE(grabber.TestUnitReady());
    EXPECT_STREQ("", grabber.FormatLastError());
    EXPECT_EQ(MEDIA_CD_RW, grabber.GetMediaType());
    // A second wrapper is used inside the lambda, so that the first one stays on recorder 0 for
    // the speed checks below.
    EXPECT_EQ(MEDIA_NONE, [] {
        BurnerGrabber other;
        other.Open(kRecorder1, 0, false);
        return other.GetMediaType();
    }());

    // The write speed the drive took comes back.
    DWORD speed = 3000;
    // The speed goes in as a request and comes back as what the drive took. 3000 KB/s is not a
    // step of this drive, so it settles on 2822, which is 16 times 176.4 rounded.
    ASSERT_TRUE(grabber.SetWriteSpeed(&speed)) << grabber.FormatLastError().GetString();
    EXPECT_EQ(2822u, speed);
    DWORD current[4] = {};
    ASSERT_TRUE(grabber.GetSpeeds(&current[0], &current[1], &current[2], &current[3]));
    // The third value is the current write speed and has to agree with what SetWriteSpeed
    // returned. The fourth is the highest write speed, which erasing sets below.
    EXPECT_EQ(2822u, current[2]);
    // Erase sets both speeds to the maximum first.
    ASSERT_TRUE(grabber.Erase(ERASE_QUICK)) << grabber.FormatLastError().GetString();
    ASSERT_TRUE(grabber.GetSpeeds(&current[0], &current[1], &current[2], &current[3]));
    EXPECT_EQ(current[3], current[2]);

    EXPECT_TRUE(grabber.Close());
    EXPECT_FALSE(grabber.IsOpen());
    // A closed wrapper behaves like one that was never opened and refuses commands.
    EXPECT_FALSE(grabber.Eject());
}

TEST_F(BurnerGrabberDrive, OpeningWithIdentificationFillsTheDeviceInformation)
{
    BurnerGrabber grabber;
    // The last argument asks for identification, which fills vendor, product and address. The
    // other tests pass false and do without them.
    ASSERT_TRUE(grabber.Open(kRecorder0, 0, true)) << grabber.FormatLastError().GetString();
    const Cutlane::DeviceInfo& info = grabber.GetDeviceInfo();
    EXPECT_STREQ("CUTLANE", info.vendor);
    EXPECT_STREQ("VIRTUAL RW 0", info.product);
    EXPECT_EQ(0, memcmp(kRecorder0, info.address, 4));

    const BYTE missing[4] = {1, 0, 7, 0};
    // The wrapper is still open on recorder 0 at this point. A failed open does not fall back to
    // that drive but leaves the wrapper closed, with the general failure code and not the
    // parameter error.
    EXPECT_FALSE(grabber.Open(missing, 0, true));
    EXPECT_EQ(EN_FAILURE, grabber.GetErrorCode());
    EXPECT_FALSE(grabber.IsOpen());
}

}  // namespace
