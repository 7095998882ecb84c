// Finding this program's entry in the update list: newer versions only,
// compared as numbers, with a web download address, inside the read limit.
#include <UpdateList.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The brackets are part of the key, and the text between them has to match whole: the entries for
// _2_1031 and _3_1033 in the table belong to others.
const std::string kKey = "[bravikvelmora_2_1033]";

// The address is filled only for UpdateAvailable; the other two verdicts expect it empty.
struct ListCase
{
    const char* name;
    std::string list;
    const char* ownVersion;
    UpdateVerdict verdict;
    const char* address;
};

// An entry is key;version;address; and each field needs its closing semicolon. The version is
// judged first, so an entry of our own version is up to date even with its address cut off. The
// 20-digit parts exceed 64 bits and must not be compared through an integer conversion. For the
// read limit of 4095: the key has 22 characters and the rest 15, so 4057 blanks end the entry at
// 4094, but 4063 blanks would end it at 4100 and the address loses its end. kKey must stay above
// this table, as it is built from it at start-up.
const ListCase kCases[] = {
    {"same version", kKey + ";2.5.0.12;http://host/dl;", "2.5.0.12", UpdateVerdict::UpToDate, ""},
    {"resource form of own version", kKey + ";2.5.0.12;http://host/dl;", "2, 5, 0, 12", UpdateVerdict::UpToDate, ""},
    {"resource form listed", kKey + ";2, 5, 0, 13;http://host/dl;", "2.5.0.12", UpdateVerdict::UpdateAvailable,
     "http://host/dl"},
    {"missing parts count 0", kKey + ";2.5;http://host/dl;", "2.5.0.0", UpdateVerdict::UpToDate, ""},
    {"older listed", kKey + ";2.4.9.99;http://host/dl;", "2.5.0.12", UpdateVerdict::UpToDate, ""},
    {"newer listed", kKey + ";2.5.1.0;http://host/dl;", "2.5.0.12", UpdateVerdict::UpdateAvailable, "http://host/dl"},
    {"1.10 is newer than 1.9", kKey + ";1.10;https://host/x;", "1.9", UpdateVerdict::UpdateAvailable, "https://host/x"},
    {"1.9 is older than 1.10", kKey + ";1.9;https://host/x;", "1.10", UpdateVerdict::UpToDate, ""},
    {"leading zeros and long numbers", kKey + ";2.005.0.99999999999999999999;http://h/;", "2.5.0.99999999999999999998",
     UpdateVerdict::UpdateAvailable, "http://h/"},
    {"own version is no version", kKey + ";1.0;http://h/;", "unknown", UpdateVerdict::UpdateAvailable, "http://h/"},
    {"listed version is no version", kKey + ";latest;http://h/;", "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"empty version part", kKey + ";2..0;http://h/;", "1.0", UpdateVerdict::NoUpdateOffered, ""},
    {"other products around",
     "[bravikvelmora_2_1031];9.0;http://de/;\r\n[other_1_1033];9.9;http://other/;\r\n" + kKey +
         ";3.0;http://host/en;\r\n[bravikvelmora_3_1033];9.0;http://three/;\r\n",
     "2.5.0.12", UpdateVerdict::UpdateAvailable, "http://host/en"},
    {"other product only", "[bravikvelmora_3_1033];9.0;http://three/;", "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"no key", "", "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"cut after the key", kKey, "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"cut after the first separator", kKey + ";3.0", "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"cut inside the address", kKey + ";3.0;http://host/d", "2.5.0.12", UpdateVerdict::NoUpdateOffered, ""},
    {"cut entry of our own version", kKey + ";2.5.0.12;http://ho", "2.5.0.12", UpdateVerdict::UpToDate, ""},
    {"address with upper-case scheme", kKey + ";3.0; HTTPS://Host/Dl ;", "2.5", UpdateVerdict::UpdateAvailable,
     "HTTPS://Host/Dl"},
    {"file address", kKey + ";3.0;file:///C:/Windows/calc.exe;", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"script address", kKey + ";3.0;javascript:alert(1);", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"path", kKey + ";3.0;C:\\Windows\\calc.exe;", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"scheme without host", kKey + ";3.0;http://;", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"address with a blank", kKey + ";3.0;http://host/a b;", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"empty address", kKey + ";3.0;;", "2.5", UpdateVerdict::NoUpdateOffered, ""},
    {"key within the limit", std::string(4095 - kKey.size() - 16, ' ') + kKey + ";3.0;http://h/;", "2.5",
     UpdateVerdict::UpdateAvailable, "http://h/"},
    {"entry crossing the limit", std::string(4095 - kKey.size() - 10, ' ') + kKey + ";3.0;http://h/;", "2.5",
     UpdateVerdict::NoUpdateOffered, ""},
    {"key beyond the limit", std::string(4095, ' ') + kKey + ";3.0;http://h/;", "2.5", UpdateVerdict::NoUpdateOffered,
     ""},
};

// Blanks around an address are dropped and its scheme may be in capitals, but a blank inside it, a
// missing host or a scheme other than http and https refuses the offer.
TEST(UpdateList, FindsThisProgramsEntryAndOffersOnlyNewerVersionsWithAWebAddress)
{
    for (const ListCase& c : kCases) {
        // Names the row in the message of either check, since a failed EXPECT lets the loop go on.
        SCOPED_TRACE(c.name);
        const UpdateFinding found = FindUpdate(c.list, kKey, c.ownVersion);
        EXPECT_EQ(c.verdict, found.verdict);
        EXPECT_EQ(c.address, found.address);
    }
}

// The language goes in as text, and the result equals the kKey that the other tests hand to
// FindUpdate.
TEST(UpdateList, TheKeyCarriesTheLanguageNumber)
{
    EXPECT_EQ("[bravikvelmora_2_1033]", UpdateListKey("1033"));
}

TEST(UpdateList, ACutOffEntryIsNotReadPastTheEndOfTheText)
{
    // The text ends inside the entry; the bytes after it in memory hold separators.
    const std::string memory = kKey + ";3.0;http://host/dl;";
    for (std::size_t end = kKey.size(); end < memory.size() - 1; ++end) {
        SCOPED_TRACE(end);
        // The view has no terminating null at its end. A search that ran past it would meet the
        // semicolons in memory and offer 3.0 over 2.5, which turns the verdict into
        // UpdateAvailable.
        EXPECT_EQ(UpdateVerdict::NoUpdateOffered,
                  FindUpdate(std::string_view(memory.data(), end), kKey, "2.5").verdict);
    }
}

}  // namespace
