/*
 * Checks the archive's byte format for numbers, strings and counts, and how it behaves with its
 * file. Most tests store values, compare the bytes with a hex image and load them again through
 * the shared helpers. Others feed in truncated images, request a tiny buffer, or use the archive
 * in the wrong direction. The rest cover what closing, destroying and aborting do to the file,
 * reading by lines, and the object schema.
 */
#include "ArchiveBytes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using archivetest::Hex;
using archivetest::Load;
using archivetest::LoadFailure;
using archivetest::Store;
using archivetest::ToHex;

TEST(CArchive, NumbersAreWrittenLittleEndian)
{
    std::string bytes = Store([](CArchive& ar) {
        // The bytes carry no type marks, so the reader must use the same types in the same order.
        // A wchar_t takes two bytes and a bool one.
        ar << static_cast<BYTE>(0x12) << static_cast<WORD>(0x3456) << static_cast<LONG>(-2)
           << static_cast<DWORD>(0x89ABCDEF) << -3 << 7u << static_cast<short>(-2) << 'A' << L'B' << true << 1.0f << 1.0
           << static_cast<LONGLONG>(-1) << static_cast<ULONGLONG>(0x0102030405060708ULL);
    });
    EXPECT_EQ("12 56 34 FE FF FF FF EF CD AB 89 FD FF FF FF 07 00 00 00 FE FF 41 42 00 01 00 00 80 3F "
              "00 00 00 00 00 00 F0 3F FF FF FF FF FF FF FF FF 08 07 06 05 04 03 02 01",
              ToHex(bytes));

    Load(bytes, [](CArchive& ar) {
        BYTE by;
        WORD w;
        LONG l;
        DWORD dw;
        int i;
        UINT u;
        short s;
        char ch;
        wchar_t wch;
        bool b;
        float f;
        double d;
        LONGLONG ll;
        ULONGLONG ull;
        ar >> by >> w >> l >> dw >> i >> u >> s >> ch >> wch >> b >> f >> d >> ll >> ull;
        EXPECT_EQ(0x12, by);
        EXPECT_EQ(0x3456, w);
        EXPECT_EQ(-2, l);
        EXPECT_EQ(0x89ABCDEFu, dw);
        EXPECT_EQ(-3, i);
        EXPECT_EQ(7u, u);
        EXPECT_EQ(-2, s);
        EXPECT_EQ('A', ch);
        EXPECT_EQ(L'B', wch);
        EXPECT_TRUE(b);
        EXPECT_EQ(1.0f, f);
        EXPECT_EQ(1.0, d);
        EXPECT_EQ(-1, ll);
        EXPECT_EQ(0x0102030405060708ULL, ull);
    });
}

TEST(CArchive, StringLengthPrefixes)
{
    struct Case
    {
        int length;
        const char* prefix;
    };
    // Lengths up to 254 take one byte. FF announces a WORD, and FF FF FF a DWORD, so 300, which is
    // 0x012C, becomes FF 2C 01. The WORD form stops at 0xFFFD because FF FE FF marks Unicode text,
    // which is why 0xFFFE already needs the DWORD.
    const Case cases[] = {
        {0, "00"},
        {3, "03"},
        {254, "FE"},
        {255, "FF FF 00"},
        {300, "FF 2C 01"},
        {0xFFFD, "FF FD FF"},
        {0xFFFE, "FF FF FF FE FF 00 00"},
        {0xFFFF, "FF FF FF FF FF 00 00"},
        {0x10000, "FF FF FF 00 00 01 00"},
    };
    for (const Case& c : cases) {
        // Other letters at every seventh place make lost or shifted text show up in the long
        // strings.
        std::string text(static_cast<size_t>(c.length), 'x');
        for (size_t i = 0; i < text.size(); i += 7)
            text[i] = static_cast<char>('a' + i % 26);
        std::string bytes = Store([&](CArchive& ar) { ar << CString(text); });
        std::string prefix = Hex(c.prefix);
        EXPECT_EQ(ToHex(prefix), ToHex(bytes.substr(0, prefix.size()))) << c.length;
        EXPECT_EQ(text, bytes.substr(prefix.size())) << c.length;

        Load(bytes, [&](CArchive& ar) {
            CString s;
            ar >> s;
            EXPECT_EQ(text, s.str()) << c.length;
        });
    }
}

TEST(CArchive, ReadsUnicodeStringsAsAnsi)
{
    // Two bytes for each character, low byte first; the high bytes stay zero.
    std::string utf16(300 * 2, '\0');
    for (size_t i = 0; i < 300; ++i)
        utf16[2 * i] = static_cast<char>('a' + i % 26);
    struct Case
    {
        std::string bytes;
        size_t length;
    };
    // After the marker FF FE FF comes a length in the same forms as for plain strings. It counts
    // characters, not bytes: 03 is followed by six bytes of text.
    const Case cases[] = {
        {Hex("FF FE FF 03") + std::string("a\0b\0c\0", 6), 3},
        {Hex("FF FE FF FF 2C 01") + utf16, 300},
        {Hex("FF FE FF 00"), 0},
    };
    for (const Case& c : cases) {
        Load(c.bytes, [&](CArchive& ar) {
            CString s;
            ar >> s;
            ASSERT_EQ(static_cast<int>(c.length), s.GetLength());
            // Holds for the short case too, as its text "abc" follows the same alphabet.
            for (size_t i = 0; i < c.length; ++i)
                EXPECT_EQ('a' + static_cast<int>(i % 26), s[static_cast<int>(i)]);
        });
    }
}

TEST(CArchive, CountForms)
{
    struct Case
    {
        DWORD_PTR count;
        const char* bytes;
    };
    // A count below 0xFFFF is a WORD. From 0xFFFF on, FF FF is followed by a DWORD, so 0x12345
    // gives FF FF 45 23 01 00.
    const Case cases[] = {
        {0, "00 00"},
        {0xFFFE, "FE FF"},
        {0xFFFF, "FF FF FF FF 00 00"},
        {0x12345, "FF FF 45 23 01 00"},
    };
    for (const Case& c : cases) {
        std::string bytes = Store([&](CArchive& ar) { ar.WriteCount(c.count); });
        EXPECT_EQ(c.bytes, ToHex(bytes));
        Load(bytes, [&](CArchive& ar) { EXPECT_EQ(c.count, ar.ReadCount()); });
    }
}

TEST(CArchive, ReadingPastTheEndThrowsEndOfFile)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        archivetest::ArchiveStep read;
    };
    // Each image ends inside a value. The huge length claims 0xFFFFFFFE characters with three
    // present, and must be reported as the end of the file and not as a failed allocation. The
    // Unicode text promises two characters, four bytes, but has three.
    const Case cases[] = {
        {"empty", "",
         [](CArchive& ar) {
             BYTE by;
             ar >> by;
         }},
        {"half a WORD", Hex("01"),
         [](CArchive& ar) {
             WORD w;
             ar >> w;
         }},
        {"three bytes of a DWORD", Hex("01 02 03"),
         [](CArchive& ar) {
             DWORD dw;
             ar >> dw;
         }},
        {"string text", Hex("05") + "abc",
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"string length", Hex("FF 2C"),
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"long string text", Hex("FF FF FF 00 00 01 00") + "abc",
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"broken huge string length", Hex("FF FF FF FE FF FF FF") + "abc",
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"unicode text", Hex("FF FE FF 02 61 00 62"),
         [](CArchive& ar) {
             CString s;
             ar >> s;
         }},
        {"count", Hex("FF FF 01 00"), [](CArchive& ar) { ar.ReadCount(); }},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CArchiveException::endOfFile, LoadFailure(c.bytes, c.read)) << c.what;
}

TEST(CArchive, SmallBuffersGiveTheSameBytes)
{
    auto write = [](CArchive& ar) {
        ar << CString(std::string(300, 'z')) << static_cast<DWORD>(0xA1B2C3D4) << CString("tail");
        ar.Write("raw", 3);
    };
    std::string expected = Store(write);
    // The requested 3 bytes are less than the DWORD and far less than the 300-character string, so
    // values have to cross buffer boundaries.
    EXPECT_EQ(ToHex(expected), ToHex(Store(write, 3)));

    Load(
        expected,
        [](CArchive& ar) {
            CString a, b;
            DWORD dw;
            char raw[4] = {};
            ar >> a >> dw >> b;
            // Asks for four bytes with three left: a raw Read returns the short count where the
            // typed operators throw. The zeroed fourth byte ends the string for the comparison
            // below.
            EXPECT_EQ(3u, ar.Read(raw, sizeof(raw)));
            EXPECT_EQ(std::string(300, 'z'), a.str());
            EXPECT_EQ(0xA1B2C3D4u, dw);
            EXPECT_STREQ("tail", b);
            EXPECT_STREQ("raw", raw);
        },
        3);
}

TEST(CArchive, WritingWhileLoadingAndReadingWhileStoringThrow)
{
    // The causes name what the archive is, not what was tried: a loading archive is readOnly, a
    // storing one writeOnly.
    EXPECT_EQ(CArchiveException::readOnly, LoadFailure(Hex("01"), [](CArchive& ar) { ar << 1; }));

    CMemFile file;
    CArchive ar(&file, CArchive::store);
    try {
        int i;
        ar >> i;
        ADD_FAILURE() << "read while storing";
    } catch (CArchiveException* e) {
        EXPECT_EQ(CArchiveException::writeOnly, e->m_cause);
        e->Delete();
    }
}

TEST(CArchive, ClosingALoadingArchiveGivesBackTheBytesReadAhead)
{
    BYTE data[] = {1, 2, 3, 4, 5, 6};
    CMemFile file(data, sizeof(data));
    {
        CArchive ar(&file, CArchive::load);
        WORD w;
        ar >> w;
        EXPECT_EQ(0x0201, w);
        // The archive may have buffered all six bytes, so closing must move the file back to just
        // behind the WORD. Load relies on this to find unread bytes.
        ar.Close();
    }
    // Two bytes were consumed, so another reader could go on at the byte 3.
    EXPECT_EQ(2u, file.GetPosition());
}

TEST(CArchive, StoredBytesReachTheFileOnCloseOrDestructionButNotOnAbort)
{
    struct Case
    {
        const char* what;
        UINT mode;
        std::function<void(CArchive&)> end;
        ULONGLONG length;
    };
    const Case cases[] = {
        {"Close", CArchive::store, [](CArchive& ar) { ar.Close(); }, 4},
        {"destructor", CArchive::store, [](CArchive&) {}, 4},
        {"destructor without flush", CArchive::store | CArchive::bNoFlushOnDelete, [](CArchive&) {}, 0},
        {"Abort", CArchive::store, [](CArchive& ar) { ar.Abort(); }, 0},
    };
    for (const Case& c : cases) {
        CMemFile file;
        {
            CArchive ar(&file, c.mode);
            ar << static_cast<DWORD>(7);
            // The DWORD is still in the archive's buffer here, so the file's length afterwards
            // depends on how the archive ends.
            EXPECT_EQ(0u, file.GetLength()) << c.what;
            // The destructor cases do nothing here; leaving the block is what ends their archive.
            c.end(ar);
        }
        EXPECT_EQ(c.length, file.GetLength()) << c.what;
    }
}

TEST(CArchive, TextLines)
{
    // Mixes both line ends, an empty line and a last line without an end. That last line still
    // counts as read, and the next call returns false.
    std::string text = "one\r\ntwo\n\nthree";
    Load(text, [](CArchive& ar) {
        std::vector<std::string> lines;
        CString line;
        while (ar.ReadString(line))
            lines.push_back(line.str());
        EXPECT_EQ((std::vector<std::string>{"one", "two", "", "three"}), lines);
    });

    Load("abcdef\r\nxy", [](CArchive& ar) {
        // Room for four characters and the terminating zero, so the six-letter line comes in two
        // pieces. Unlike the CString form, this one keeps the \n, though it drops the \r.
        char buf[5];
        EXPECT_STREQ("abcd", ar.ReadString(buf, sizeof(buf)));
        EXPECT_STREQ("ef\n", ar.ReadString(buf, sizeof(buf)));
        EXPECT_STREQ("xy", ar.ReadString(buf, sizeof(buf)));
        EXPECT_EQ(nullptr, ar.ReadString(buf, sizeof(buf)));
    });

    std::string written = Store([](CArchive& ar) {
        // Text is written as it is, with no length in front and no line end added.
        ar.WriteString("a line\r\n");
        ar.WriteString("more");
    });
    EXPECT_EQ("a line\r\nmore", written);
}

TEST(CArchive, ObjectSchemaIsReadOnce)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    EXPECT_EQ(static_cast<UINT>(-1), ar.GetObjectSchema());
    ar.SetObjectSchema(3);
    // Reading the schema resets it to -1, so the second call no longer sees the 3. A Serialize
    // that needs it twice has to keep it in a variable.
    EXPECT_EQ(3u, ar.GetObjectSchema());
    EXPECT_EQ(static_cast<UINT>(-1), ar.GetObjectSchema());
}
