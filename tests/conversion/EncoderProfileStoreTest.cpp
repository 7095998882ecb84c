// The encoder profile store against profile archives and files made here:
// archives by the system's zip program, profile sets that differ from the
// built-in one by the name of device profile 9.
#include "EncoderProfileStore.h"

#include "PSRegisterBatchEncoderClasses.h"
#include "PSXml.h"
#include "ProfileArchive.h"
#include "support/NativeTool.h"
#include "support/TempFolder.h"

#include <afxwin.h>
#include <gtest/gtest.h>
#include <objbase.h>
#include <shlwapi.h>

#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testsupport::NativePathArgument;
using testsupport::ReadFileBytes;
using testsupport::RunNativeTool;
using testsupport::TempFolder;
using testsupport::WriteFileBytes;

namespace {

// Device profile 9 carries one of these names, which tells the tests where the held set came from.
// The first must equal the name in the built-in set, since it is compared with the store's
// fallback.
const char kBuiltInName[] = "Apple iPod";
const char kArchiveName[] = "Archive iPod";
const char kFileName[] = "File iPod";

// Counts the questions and the opened addresses, answering as told.
class RecordingPrompts : public IProfileStorePrompts
{
public:
    // The answer is fixed for the recorder's lifetime, so a test that needs both answers makes two
    // recorders.
    explicit RecordingPrompts(bool answerYes = false) : m_answerYes(answerYes) {}
    bool AskYesNo(const CString& question) override
    {
        questions.push_back(std::string(question));
        return m_answerYes;
    }
    void OpenAddress(const CString& address) override { addresses.push_back(std::string(address)); }
    void ShowError(const CString& message) override { errors.push_back(std::string(message)); }

    std::vector<std::string> questions;
    std::vector<std::string> addresses;
    std::vector<std::string> errors;

private:
    bool m_answerYes;
};

// The built-in device set with device profile 9 renamed, as XML text.
std::string ProfileSetXml(const char* name, long version = 3)
{
    // Starts as a failure so that a constructor that never reports its result is noticed.
    HRESULT hr = E_FAIL;
    CDSLibBEProfilesManager set(&hr, 1, 3);
    EXPECT_EQ(S_OK, hr);
    set.FindDeviceProfile(9)->sName = name;
    // Overwritten after construction, so a set marked as version 2 still has the contents of
    // version 3. Only the number can then be the reason for refusing it.
    set.m_nSchemaVersion = version;
    const std::string text = PSSaveToXml(&set);
    EXPECT_FALSE(text.empty());
    return text;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// The name that the store expects of the archive's first entry; the cases below vary both the name
// and the position.
const std::string kEntry = "ProfileV03";

// Gives each test an empty folder and a recorder for the prompts. The store is handed only the
// path of x.exe, which is never created, and finds x.pmz and x.pmf beside it. The helpers are
// public because the case tables call them from lambdas outside the class.
class EncoderProfileStoreTest : public testing::Test
{
public:
    void SetUp() override
    {
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        // RPC_E_CHANGED_MODE means that COM already runs on this thread in another mode. That is
        // good enough for the tests, but this call then took no reference, so TearDown must not
        // give one back. Any success, S_FALSE included, has to be balanced.
        ASSERT_TRUE(SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE);
        m_comStarted = SUCCEEDED(hr);
        PSRegisterBatchEncoderClasses();
    }
    void TearDown() override
    {
        if (m_comStarted)
            CoUninitialize();
    }

    CString ExePath() const { return folder / "x.exe"; }
    CString ArchivePath() const { return folder / "x.pmz"; }
    CString XmlPath() const { return folder / "x.pmf"; }

    // A new "x.pmz" with the entries in this order; options go to zip ("-P word", "-0").
    void MakeArchive(const Entries& entries, const std::string& options = "-P tolvar")
    {
        // zip adds to an archive that exists, so entries of an earlier call would stay in it
        // without this.
        DeleteFileA(ArchivePath());
        const CString sources = folder / "sources";
        CreateDirectoryA(sources, nullptr);
        // -j drops the folder from the stored names, leaving the bare entry name that the store
        // compares. -X leaves out extra file attributes. The files are named on the command line
        // in the order of entries, which matters because the store judges an archive by its first
        // entry.
        std::string command = "zip -q -j -X " + options + " " + NativePathArgument(ArchivePath());
        for (const auto& entry : entries) {
            const CString path = sources + "\\" + entry.first.c_str();
            ASSERT_TRUE(WriteFileBytes(path, entry.second));
            command += " " + NativePathArgument(path);
        }
        std::string output;
        ASSERT_EQ(0, RunNativeTool(command, output)) << output;
    }
    void MakeXmlFile(const std::string& text) { ASSERT_TRUE(WriteFileBytes(XmlPath(), text)); }

    // The load's result, and which set the store then holds.
    void ExpectLoad(EncoderProfileStore& store, HRESULT result, const char* name, long version = 3)
    {
        // The held set is checked after failures too: Load may report an error and still leave a
        // usable set, in most cases the built-in one.
        EXPECT_EQ(result, store.Load(ExePath()));
        ExpectHeld(store, name, version);
    }
    void ExpectLoad(HRESULT result, const char* name, long version = 3)
    {
        // A new store for each call, so no set carries over from an earlier load. The recorder is
        // the fixture's and keeps collecting.
        EncoderProfileStore store(prompts);
        ExpectLoad(store, result, name, version);
    }
    static void ExpectHeld(EncoderProfileStore& store, const char* name, long version = 3)
    {
        EXPECT_EQ(version, store.GetVersion());
        CDSLibBEProfile* profile = store.FindDeviceProfile(9);
        // ASSERT leaves only this helper, not the calling test; it protects the two uses of the
        // pointer below.
        ASSERT_NE(nullptr, profile);
        EXPECT_EQ(name, profile->sName);
        // ProfileSetXml changes the name but not the id, so the same id is expected whichever
        // source the set came from.
        EXPECT_EQ(0x040009FFu, profile->m_dwUniqueID);
    }

    TempFolder folder;
    RecordingPrompts prompts;

private:
    bool m_comStarted = false;
};

// The built-in set arrives only with Load. Until then a lookup gives null, which callers have to
// expect.
TEST_F(EncoderProfileStoreTest, HoldsNothingBeforeItLoads)
{
    EncoderProfileStore store(prompts);
    EXPECT_EQ(nullptr, store.FindDeviceProfile(9));
    EXPECT_EQ(0, store.GetVersion());
}

TEST_F(EncoderProfileStoreTest, LoadingAgainForgetsTheEarlierSet)
{
    EncoderProfileStore store(prompts);
    MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
    ExpectLoad(store, S_OK, kArchiveName);
    // With the archive gone the second load finds no files, so the archive's name could only be
    // left over from the first load.
    ASSERT_TRUE(DeleteFileA(ArchivePath()));
    ExpectLoad(store, S_OK, kBuiltInName);
}

struct FilesCase
{
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits only.
    const char* name;
    std::function<void(EncoderProfileStoreTest&)> makeFiles;
    HRESULT result;
    const char* heldName;
    long heldVersion;
};

class EncoderProfileStoreFiles : public EncoderProfileStoreTest, public testing::WithParamInterface<FilesCase>
{
};

// The archive is read first and the file after it, and the later step decides the result. A good
// file makes up for a bad archive, while a bad file fails the load even after a good archive.
// Content that cannot be read gives E_FAIL, and a readable set of the wrong version gives
// E_INVALIDARG.
TEST_P(EncoderProfileStoreFiles, LoadsTheLastValidSetOrTheBuiltInOne)
{
    GetParam().makeFiles(*this);
    ExpectLoad(GetParam().result, GetParam().heldName, GetParam().heldVersion);
    EXPECT_TRUE(prompts.questions.empty());
}

using Test = EncoderProfileStoreTest;

INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderProfileStoreFiles,
    testing::Values(
        FilesCase{"NoFiles", [](Test&) {}, S_OK, kBuiltInName, 3},
        FilesCase{"ArchiveAlone",
                  [](Test& t) {
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
                  },
                  S_OK, kArchiveName, 3},
        FilesCase{"StoredArchiveAlone",
                  [](Test& t) {
                      // -0 stores the entry without compression, so decryption is tested without
                      // inflating.
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}}, "-0 -P tolvar");
                  },
                  S_OK, kArchiveName, 3},
        FilesCase{"FileAlone", [](Test& t) { t.MakeXmlFile(ProfileSetXml(kFileName)); }, S_OK, kFileName, 3},
        FilesCase{"BothValidTheFileWins",
                  [](Test& t) {
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
                      t.MakeXmlFile(ProfileSetXml(kFileName));
                  },
                  S_OK, kFileName, 3},
        FilesCase{"ForeignFirstEntryThenFile",
                  [](Test& t) {
                      t.MakeArchive({{"Other", ProfileSetXml(kArchiveName)}, {kEntry, ProfileSetXml(kArchiveName)}});
                      t.MakeXmlFile(ProfileSetXml(kFileName));
                  },
                  S_OK, kFileName, 3},
        FilesCase{"ForeignFirstEntryAlone",
                  [](Test& t) {
                      // The second entry would be valid, but a foreign first entry is enough to
                      // refuse the archive.
                      t.MakeArchive({{"Other", ProfileSetXml(kArchiveName)}, {kEntry, ProfileSetXml(kArchiveName)}});
                  },
                  E_FAIL, kBuiltInName, 3},
        FilesCase{"LongerEntryName",
                  [](Test& t) {
                      // The name "ProfileV03x" begins with the right one, so this fails only if
                      // the whole name is compared.
                      t.MakeArchive({{kEntry + "x", ProfileSetXml(kArchiveName)}});
                  },
                  E_FAIL, kBuiltInName, 3},
        FilesCase{"ArchiveWithoutPassword",
                  [](Test& t) {
                      // An entry that is not encrypted loads as well; the password matters only
                      // for encrypted ones.
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}}, "");
                  },
                  S_OK, kArchiveName, 3},
        FilesCase{"StoredArchiveWithoutPassword",
                  [](Test& t) {
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}}, "-0");
                  },
                  S_OK, kArchiveName, 3},
        FilesCase{"ArchiveOfAnotherPassword",
                  [](Test& t) {
                      // Differs from the right password only in the case of its last letter.
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}}, "-P tolvaR");
                  },
                  E_FAIL, kBuiltInName, 3},
        FilesCase{"ArchiveOfVersion2",
                  [](Test& t) {
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName, 2)}});
                  },
                  E_INVALIDARG, kBuiltInName, 3},
        FilesCase{"FileOfVersion2", [](Test& t) { t.MakeXmlFile(ProfileSetXml(kFileName, 2)); }, E_INVALIDARG,
                  kBuiltInName, 3},
        // A valid archive was read, so the file's set stays held whatever its version.
        FilesCase{"ValidArchiveThenFileOfVersion2",
                  [](Test& t) {
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
                      t.MakeXmlFile(ProfileSetXml(kFileName, 2));
                  },
                  E_INVALIDARG, kFileName, 2},
        FilesCase{"ValidArchiveThenDamagedFile",
                  [](Test& t) {
                      // Unlike a file of the wrong version, a file that cannot be parsed leaves
                      // neither its own set nor the archive's, and the store goes back to the
                      // built-in one.
                      t.MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
                      t.MakeXmlFile("<CDSLibBEProfilesManager");
                  },
                  E_FAIL, kBuiltInName, 3},
        FilesCase{"FileOfAnotherClass",
                  [](Test& t) {
                      // Well-formed XML whose root object is a single profile and not a set, so
                      // parsing alone must not be enough to accept a file.
                      CDSLibBEProfile profile;
                      profile.sName = kFileName;
                      t.MakeXmlFile(PSSaveToXml(&profile));
                  },
                  E_FAIL, kBuiltInName, 3},
        FilesCase{"ArchiveThatIsNoZip", [](Test& t) { WriteFileBytes(t.ArchivePath(), "PK not really"); }, E_FAIL,
                  kBuiltInName, 3}),
    [](const testing::TestParamInfo<FilesCase>& info) { return info.param.name; });

// Builds the value from the highest byte down: the bytes 78 56 34 12 give 0x12345678. The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended into the bits above them. at()
// throws if the position lies outside the text.
uint32_t ReadLe32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(at + i));
    return value;
}

// The counterpart of ReadLe32: writes the lowest byte first and overwrites four bytes in place, so
// the length and all later offsets stay as they are.
void WriteLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(at + i) = static_cast<char>(value >> (8 * i));
}

// The entry's declared uncompressed size, in the local and the central header alike.
void Declare(std::string& bytes, uint32_t size)
{
    // The archive has a single entry, so its local header starts at byte 0. The size field lies 22
    // bytes into a local header and 24 bytes into a central one. Changing both keeps a mere
    // disagreement between the headers from being the reason for the refusal.
    WriteLe32(bytes, 22, size);
    const size_t central = bytes.find("PK\x01\x02");
    ASSERT_NE(std::string::npos, central);
    WriteLe32(bytes, central + 24, size);
}

uint32_t Declared(const std::string& bytes)
{
    return ReadLe32(bytes, bytes.find("PK\x01\x02") + 24);
}

struct DamageCase
{
    const char* name;
    // Edits the archive's bytes in place and may shorten them.
    std::function<void(std::string&)> damage;
};

class EncoderProfileStoreDamage : public EncoderProfileStoreTest, public testing::WithParamInterface<DamageCase>
{
};

// Starts from an archive that loads without the damage, as the case ArchiveAlone shows, so a
// refusal can only come from the change.
TEST_P(EncoderProfileStoreDamage, RefusesTheArchive)
{
    MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}});
    std::string bytes = ReadFileBytes(ArchivePath());
    GetParam().damage(bytes);
    ASSERT_TRUE(WriteFileBytes(ArchivePath(), bytes));
    ExpectLoad(E_FAIL, kBuiltInName);
}

// The declared size must match the data exactly, so one byte either way is refused. 0xFFFFFFF0 is
// far above the entry limit, and would be -16 if it were taken as a signed 32-bit number.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncoderProfileStoreDamage,
    testing::Values(DamageCase{"Truncated", [](std::string& b) { b.resize(b.size() / 2); }},
                    DamageCase{"DataByteChanged",
                               [](std::string& b) {
                                   // The data follows the 30-byte local header, the name (its
                                   // length at 26), the extra field (its length at 28) and the
                                   // 12-byte encryption header. Reading the low byte of each
                                   // length is enough below 256. With the 10 letters of
                                   // "ProfileV03" and no extra field this is 30 + 10 + 12 = 52, so
                                   // byte 92 is changed.
                                   const size_t data = 30 + static_cast<unsigned char>(b.at(26)) +
                                                       static_cast<unsigned char>(b.at(28)) + 12;
                                   // Flipping one bit always changes the byte and leaves the sizes
                                   // and headers alone, so only the content can give the damage
                                   // away.
                                   b.at(data + 40) ^= 0x20;
                               }},
                    DamageCase{"DeclaresOneByteMore", [](std::string& b) { Declare(b, Declared(b) + 1); }},
                    DamageCase{"DeclaresOneByteLess", [](std::string& b) { Declare(b, Declared(b) - 1); }},
                    DamageCase{"DeclaresNearlyFourGigabytes", [](std::string& b) { Declare(b, 0xFFFFFFF0u); }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// The limit applies to the unpacked size. Blanks compress to very little, so the archive file
// itself stays small in both halves of the test.
TEST_F(EncoderProfileStoreTest, ArchiveEntryMayHoldFourMegabytesAndNoMore)
{
    const std::string text = ProfileSetXml(kArchiveName);
    const size_t limit = static_cast<size_t>(kMaxProfileEntrySize);
    // The subtractions below are unsigned; a text longer than the limit would wrap round to a huge
    // count of blanks.
    ASSERT_LT(text.size(), limit);
    // Blanks after the root element keep the XML valid.
    MakeArchive({{kEntry, text + std::string(limit - text.size(), ' ')}});
    ExpectLoad(S_OK, kArchiveName);
    MakeArchive({{kEntry, text + std::string(limit + 1 - text.size(), ' ')}});
    ExpectLoad(E_FAIL, kBuiltInName);
}

TEST_F(EncoderProfileStoreTest, ProfileFileMayHoldFourMegabytesAndALargerOneIsNotRead)
{
    const std::string text = ProfileSetXml(kFileName);
    const size_t limit = static_cast<size_t>(kMaxProfileEntrySize);
    MakeXmlFile(text + std::string(limit - text.size(), ' '));
    ExpectLoad(S_OK, kFileName);
    // Both loads share one recorder, so this check ties the single error below to the second load.
    EXPECT_TRUE(prompts.errors.empty());
    MakeXmlFile(text + std::string(limit + 1 - text.size(), ' '));
    // A file over the limit has an error code of its own, apart from the E_FAIL of a damaged one.
    ExpectLoad(HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE), kBuiltInName);
    ASSERT_EQ(1u, prompts.errors.size()) << "the user is told why the file's profiles are missing";
    EXPECT_NE(std::string::npos, prompts.errors[0].find(".pmf\" is larger than 4 MB")) << prompts.errors[0];
}

// An application whose profile lives under a registry key of its own, removed afterwards.
class ScopedTestApp
{
public:
    ScopedTestApp() : app("Bravik Store Test")
    {
        // The process id and tick count keep runs from sharing a key, so no run finds the settings
        // of another.
        m_company.Format("BravikTest-%lu-%lu", GetCurrentProcessId(), GetTickCount());
        // Sends the application's profile calls to the registry under this key; without it MFC
        // would use an INI file.
        app.SetRegistryKey(m_company);
    }
    // Removes the key together with everything below it.
    ~ScopedTestApp() { SHDeleteKeyA(HKEY_CURRENT_USER, "Software\\" + m_company); }

    CWinApp app;

private:
    CString m_company;
};

TEST_F(EncoderProfileStoreTest, ArchivePasswordComesFromTheSettings)
{
    struct Case
    {
        const char* setting;  // null: no value (the first case only)
        const char* zipOptions;
        HRESULT result;
        const char* heldName;
    };
    // The first case shows the password that applies without a setting. The third shows that a
    // setting replaces that password and is not tried in addition to it.
    const Case cases[] = {
        {nullptr, "-P tolvar", S_OK, kArchiveName},
        {"Sesam 9", "-P 'Sesam 9'", S_OK, kArchiveName},
        {"Sesam 9", "-P tolvar", E_FAIL, kBuiltInName},
    };
    // One application serves all the cases, so a value written by one is still there for the next.
    // That is why the case without a value has to come first.
    ScopedTestApp testApp;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zipOptions);
        if (c.setting != nullptr) {
            ASSERT_TRUE(testApp.app.WriteProfileString("Settings", "ProfileArchivePassword", c.setting));
        }
        MakeArchive({{kEntry, ProfileSetXml(kArchiveName)}}, c.zipOptions);
        ExpectLoad(c.result, c.heldName);
    }
}

// Without COM on the thread the XML engine cannot be reached, as when it is missing.
TEST_F(EncoderProfileStoreTest, MissingXmlEngineOffersTheDownloadPage)
{
    struct Case
    {
        bool com;
        bool answerYes;
        size_t questions;
        size_t addresses;
    };
    // With COM nothing is asked, even though the answer would be yes. Without it there is one
    // question, and the page is opened only after a yes.
    const Case cases[] = {{true, true, 0, 0}, {false, false, 1, 0}, {false, true, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "com " << c.com << ", yes " << c.answerYes);
        RecordingPrompts recorder(c.answerYes);
        EncoderProfileStore store(recorder);
        HRESULT result = E_UNEXPECTED;
        // SetUp started COM on the test's own thread, so the load runs on a new thread, where each
        // case decides whether COM is started.
        std::thread loader([&] {
            if (c.com)
                CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            result = store.Load(ExePath());
            if (c.com)
                CoUninitialize();
        });
        // The loader writes result and the recorder, so both may be read only after the join.
        loader.join();
        // The folder holds no files here, and the built-in set does not need the XML engine, so
        // the load succeeds whatever the user answers.
        EXPECT_EQ(S_OK, result);
        ExpectHeld(store, kBuiltInName);
        // ASSERT and not EXPECT, because the first elements are indexed below.
        ASSERT_EQ(c.questions, recorder.questions.size());
        ASSERT_EQ(c.addresses, recorder.addresses.size());
        if (c.questions > 0) {
            EXPECT_EQ("This program requires MSXML 4.0 to work correctly.\n"
                      "Do you want to go to Microsoft Download Center now?",
                      recorder.questions[0]);
        }
        if (c.addresses > 0) {
            // rfind with position 0 can match only at the very start, so this tests the prefix and
            // leaves the rest of the address open.
            EXPECT_EQ(0u, recorder.addresses[0].rfind("https://www.microsoft.com/", 0)) << recorder.addresses[0];
        }
    }
}

}  // namespace
