// The tables and texts of the crash report.
#include "KorCrashReport.h"

#include <gtest/gtest.h>

namespace {

TEST(KorCrashReport, ExceptionCodesHaveTheirNames)
{
    EXPECT_STREQ("an Access Violation", KorGetExceptionName(EXCEPTION_ACCESS_VIOLATION));
    EXPECT_STREQ("a Stack Overflow", KorGetExceptionName(EXCEPTION_STACK_OVERFLOW));
    EXPECT_STREQ("a Microsoft C++ Exception", KorGetExceptionName(0xE06D7363));
    EXPECT_STREQ("a Array Bounds Exceeded", KorGetExceptionName(0xC000008C));
    // A code that is not in the table gives a fallback text, so the caller always has something to
    // print here.
    EXPECT_STREQ("an Unknown exception type", KorGetExceptionName(0xE0000001));
}

// The four numbers fill the system structure; name and number are the results expected from it.
struct VersionCase
{
    DWORD platform, major, minor, build;
    LPCSTR name;
    int number;
};

TEST(KorCrashReport, WindowsVersionsHaveTheirNames)
{
    // Where major and minor agree, the build decides: 4.10 is Windows 98 at 1998, its SP1 at 2000
    // and SE at 2222. The platform counts too, since 5.0 is Windows 2000 on NT but Windows CE on
    // platform 3. An unlisted version such as 6.1 gives number 0.
    const VersionCase cases[] = {
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 950, "Windows 95", 1},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 0, 1080, "Windows 95 SP1", 2},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 3, 1212, "Windows 95 OSR2", 3},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 1998, "Windows 98", 4},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2000, "Windows 98 SP1", 5},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, 2222, "Windows 98 SE", 6},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 90, 3000, "Windows ME", 7},
        {VER_PLATFORM_WIN32_NT, 3, 51, 1057, "Windows NT 3.51", 101},
        {VER_PLATFORM_WIN32_NT, 4, 0, 1381, "Windows NT 4", 102},
        {VER_PLATFORM_WIN32_NT, 5, 0, 2195, "Windows 2000", 103},
        {VER_PLATFORM_WIN32_NT, 5, 1, 2600, "Windows XP", 104},
        {VER_PLATFORM_WIN32_NT, 5, 2, 3790, "Windows 2003 Server", 105},
        {3, 5, 0, 1, "Windows CE", 201},
        {VER_PLATFORM_WIN32_NT, 6, 1, 7601, "unknown Windows version", 0},
    };
    for (const VersionCase& c : cases) {
        OSVERSIONINFOA info = {};
        info.dwPlatformId = c.platform;
        info.dwMajorVersion = c.major;
        info.dwMinorVersion = c.minor;
        // With build 950 the field holds 67109814, yet the text must read "4.0.950", so the high
        // word has to be masked off.
        info.dwBuildNumber = c.build | 0x04000000;  // 9x systems keep more in the high word
        CString version, name;
        // No case expects -1, so a number that was left unset shows up.
        int number = -1;
        KorGetWindowsVersionNameOf(info, version, number, name);
        EXPECT_STREQ(c.name, name) << c.major << "." << c.minor << "." << c.build;
        EXPECT_EQ(c.number, number);
        CString expected;
        expected.Format("%lu.%lu.%lu", c.major, c.minor, c.build);
        EXPECT_STREQ(expected, version);
    }
}

TEST(KorCrashReport, FileTimesShowInLocalTimeWithEvenSeconds)
{
    // The third field is the day of the week, which SystemTimeToFileTime ignores; the date is 7
    // March, 14:05:07.
    SYSTEMTIME local = {2024, 3, 0, 7, 14, 5, 7, 0};
    FILETIME localTime, utc;
    ASSERT_TRUE(SystemTimeToFileTime(&local, &localTime));
    // Going from local time to UTC first makes the expected text the same in whatever time zone
    // the test runs.
    ASSERT_TRUE(LocalFileTimeToFileTime(&localTime, &utc));
    // Second 7 becomes 06, as DOS file times count in steps of two seconds. Month and day have no
    // leading zero.
    EXPECT_STREQ("3/7/2024 14:05:06", KorFormatFileDateTime(utc));
}

}  // namespace
