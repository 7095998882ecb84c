// Installing the LAME encoder from "System.dat": the copy and the
// registration must both succeed before "System" = 1 is written, and
// regsvr32 is taken from the system folder only.
#include "Mp3EncoderSetup.h"

#include "support/TempFolder.h"

#include <KorRegistry.h>

#include <gtest/gtest.h>

namespace {

const char kProductKey[] = "SOFTWARE\\BravikTests\\Mp3EncoderSetup";
// What the stand-in regsvr32 accepts as a library (see FakeRegsvr32.cpp).
const char kLibrary[] = "MZ stand-in library";

// What is on disk before the encoder is set up; each case builds these folders afresh.
struct Layout
{
    bool systemFolderExists;
    bool lameInstalled;
    const char* installFile;  // "System.dat" beside the program; null: none
    bool regsvr32InSystem;
};

// One starting layout with its expected result; copied tells whether lame_enc.dll must be in the
// system folder afterwards, even when the registration then failed.
struct Case
{
    const char* name;
    Layout layout;
    Mp3ProvisionResult expected;
    bool copied;
};

// A missing key, a missing value and a value other than 1 all count as not written.
bool SystemValueWritten()
{
    DWORD value = 0;
    return SUCCEEDED(CKORRegistry::GetEntry(HKEY_LOCAL_MACHINE, kProductKey, "System", &value)) && value == 1;
}

TEST(Mp3EncoderSetup, SystemIsMarkedOnlyWhenTheCopyAndTheRegistrationSucceeded)
{
    const Case cases[] = {
        {"installed", {true, true, kLibrary, true}, Mp3ProvisionResult::AlreadyInstalled, false},
        {"no install file", {true, false, nullptr, true}, Mp3ProvisionResult::NoInstallFile, false},
        {"registered", {true, false, kLibrary, true}, Mp3ProvisionResult::Installed, true},
        {"registration fails", {true, false, "not a library", true}, Mp3ProvisionResult::RegistrationFailed, true},
        {"no regsvr32 in the system folder",
         {true, false, kLibrary, false},
         Mp3ProvisionResult::RegistrationFailed,
         true},
        {"copy fails", {false, false, kLibrary, true}, Mp3ProvisionResult::CopyFailed, false},
    };
    for (const Case& c : cases) {
        // Removes what an earlier case wrote; otherwise its "System" = 1 would be taken for the
        // result of this one.
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, kProductKey);
        testsupport::TempFolder temp;
        CString system = temp / "system32";
        CString program = temp / "program";
        CreateDirectoryA(program, nullptr);
        if (c.layout.systemFolderExists)
            CreateDirectoryA(system, nullptr);
        // The folders carry their trailing backslash, since file names are appended to them
        // directly.
        Mp3EncoderFolders folders = {system + "\\", program + "\\", kProductKey};
        if (c.layout.lameInstalled)
            testsupport::WriteFileBytes(folders.systemFolder + "lame_enc.dll", kLibrary);
        if (c.layout.installFile != nullptr)
            testsupport::WriteFileBytes(folders.programFolder + "System.dat", c.layout.installFile);
        CString fakeRegsvr32 = testsupport::ProgramFolder() + "FakeRegsvr32.exe";
        // A regsvr32 that the search path would find must not be used.
        CopyFileA(fakeRegsvr32, folders.programFolder + "regsvr32.exe", FALSE);
        if (c.layout.regsvr32InSystem)
            CopyFileA(fakeRegsvr32, folders.systemFolder + "regsvr32.exe", FALSE);

        EXPECT_EQ(c.expected, ProvisionMp3Encoder(folders, nullptr, 20000)) << c.name;
        // The value is expected after a fresh installation only, not when the encoder was there
        // already.
        EXPECT_EQ(c.expected == Mp3ProvisionResult::Installed, SystemValueWritten()) << c.name;
        // With the encoder installed beforehand the file exists in any case, so its presence would
        // say nothing about copying.
        if (!c.layout.lameInstalled) {
            EXPECT_EQ(c.copied, testsupport::FileExistsAt(folders.systemFolder + "lame_enc.dll")) << c.name;
        }
    }
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kProductKey);
}

// The encoder file is placed in one folder at a time: with neither it is not found, and either one
// alone is enough.
TEST(Mp3EncoderSetup, TheEncoderIsFoundInTheSystemFolderThenBesideTheProgram)
{
    testsupport::TempFolder temp;
    CreateDirectoryA(temp / "system32", nullptr);
    CreateDirectoryA(temp / "program", nullptr);
    Mp3EncoderFolders folders = {temp / "system32\\", temp / "program\\", kProductKey};
    EXPECT_FALSE(IsLameEncoderInFolders(folders));
    testsupport::WriteFileBytes(folders.programFolder + "lame_enc.dll", kLibrary);
    EXPECT_TRUE(IsLameEncoderInFolders(folders));
    DeleteFileA(folders.programFolder + "lame_enc.dll");
    testsupport::WriteFileBytes(folders.systemFolder + "lame_enc.dll", kLibrary);
    EXPECT_TRUE(IsLameEncoderInFolders(folders));
    // Windows NT 6 and later are never asked (Wine reports Windows 7 or later).
    EXPECT_FALSE(IsMp3EncoderPresent(folders));
}

TEST(Mp3EncoderSetup, TheSystemFolderHasOneTrailingBackslash)
{
    CString folder = GetSystemFolderPath();
    // Stops the test on an empty or very short path, for which the index of the last character
    // below could be invalid.
    ASSERT_GE(folder.GetLength(), 4);
    EXPECT_EQ('\\', folder[folder.GetLength() - 1]);
    // The literal is two backslashes, so this finds a separator that was appended twice.
    EXPECT_EQ(-1, folder.Find("\\\\"));
}

}  // namespace
