// The signature checks. Wine's trust provider checks a file's digest and
// finds its signer, but trusts any signer (it does not ask whether the root
// is trusted): the decision between setup's signer and the package's is
// tested through the check's seam with the answers a provider gives.
#include "support/TempFolder.h"

#include "PackageTrust.h"
#include "SetupNetFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

const DWORD kNotTrusted = 0x800B0004;

// Widens char by char without a code page, which is right for ASCII text such as the paths these
// tests expect.
std::wstring Wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// The certificate must not be null: callers test for that first and compare with an empty name
// instead.
std::string SignerName(PCCERT_CONTEXT certificate)
{
    char name[256] = "";
    CertGetNameStringA(certificate, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, sizeof(name));
    return name;
}

class PackageTrust : public testing::Test
{
protected:
    // Runs after the member initializers, so the temporary folder and the path of the signed
    // program are ready.
    void SetUp() override
    {
        std::string bytes = ReadFileBytes(m_signedA.c_str());
        // XOR with a nonzero value is sure to change the byte, and the length stays the same. The
        // signature is still found, but the digest no longer matches, which gives the "signed but
        // not trusted" case.
        bytes[bytes.size() / 3] ^= 0x5A;
        ASSERT_TRUE(WriteFileBytes(m_tampered.c_str(), bytes));
    }

    // Declared before m_tampered, whose initializer builds a path in this folder.
    testsupport::TempFolder m_temp;
    // A and B are the same program under two signers, so tests that use both differ in the signer
    // alone.
    std::string m_signedA = SignedProgram("engine_update_31", 'A');
    std::string m_signedB = SignedProgram("engine_update_31", 'B');
    std::string m_unsigned = BuiltProgram("engine_update_31");
    std::string m_tampered = std::string(m_temp / "tampered.exe");
    std::string m_setupA = SignedProgram("verify_mode_standin", 'A');
};

// A file changed after signing still counts as signed but yields no signer, while an unsigned file
// yields neither. With INVALID_HANDLE_VALUE there is no held file, so the path decides what is
// checked.
TEST_F(PackageTrust, VerifiesOneFileWithItsSigner)
{
    struct Case
    {
        const char* name;
        std::string path;
        int expected;
        bool isSigned;
        const char* signer;
    } cases[] = {
        {"signed", m_signedA, kTrustTrusted, true, "Bravik Test Signer A"},
        {"other signer", m_signedB, kTrustTrusted, true, "Bravik Test Signer B"},
        {"unsigned", m_unsigned, kTrustNotTrusted, false, ""},
        {"changed after signing", m_tampered, kTrustNotTrusted, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected value, so a check that leaves it unset fails the
        // case.
        bool isSigned = !c.isSigned;
        PCCERT_CONTEXT signer = nullptr;
        EXPECT_EQ(c.expected, VerifyFileTrust(Wide(c.path).c_str(), INVALID_HANDLE_VALUE, nullptr, kTrustUiNone,
                                              &isSigned, &signer));
        EXPECT_EQ(c.isSigned, isSigned);
        // No certificate reads as an empty name, which lets one comparison serve the signed and
        // the refused files.
        EXPECT_EQ(c.signer, signer ? SignerName(signer) : std::string());
        if (signer)
            CertFreeCertificateContext(signer);
    }
}

TEST_F(PackageTrust, VerifiesTheBytesOfTheHeldHandle)
{
    // The handle is what counts: the path names a file without a signature.
    HANDLE file = CreateFileA(m_signedA.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    // Starts false, so the true expected below has to come from the call.
    bool isSigned = false;
    EXPECT_EQ(kTrustTrusted,
              VerifyFileTrust(Wide(m_unsigned).c_str(), file, nullptr, kTrustUiNone, &isSigned, nullptr));
    EXPECT_TRUE(isSigned);
    CloseHandle(file);
}

// What a provider answers for each file, and the UI choices it was asked with.
class RecordedProvider
{
public:
    // signerFile: a file whose signer's certificate the provider hands out; empty for none.
    void Answer(const std::string& path, int result, bool isSigned, const std::string& signerFile)
    {
        m_answers.push_back({path, result, isSigned, signerFile});
    }

    // The returned check holds a pointer to this provider, so the provider must outlive it.
    // Answers are looked up at call time, and the first entry with the path wins.
    FileTrustCheck Check()
    {
        return [this](LPCWSTR path, HANDLE, HWND, DWORD ui, bool* isSigned, PCCERT_CONTEXT* signer) {
            std::string file(path, path + wcslen(path));
            // Recorded before the lookup, so a question about a path without an entry shows up in
            // the lists too.
            uiChoices.push_back(ui);
            files.push_back(file);
            for (const Entry& entry : m_answers) {
                if (entry.path != file)
                    continue;
                // Both out parameters are optional; the provider itself passes null for isSigned
                // when it fetches a certificate below.
                if (isSigned)
                    *isSigned = entry.isSigned;
                // Cleared first, so a file without a signer hands out null. Otherwise the
                // certificate is a real one, read from the signed file, which lets signers be
                // compared as in production.
                if (signer) {
                    *signer = nullptr;
                    if (!entry.signerFile.empty())
                        VerifyFileTrust(Wide(entry.signerFile).c_str(), INVALID_HANDLE_VALUE, nullptr, kTrustUiNone,
                                        nullptr, signer);
                }
                // Full UI is where the user decides about a signer that is not setup's.
                return ui == kTrustUiAll && entry.result == kTrustTrusted ? userAnswer : entry.result;
            }
            // The lambda declares no return type, so this return must be int like the one in the
            // loop. A path without an entry counts as not trusted.
            return static_cast<int>(kTrustNotTrusted);
        };
    }

    std::vector<DWORD> uiChoices;
    std::vector<std::string> files;
    // Used only when a trusted file is asked about with full UI, so a user's consent cannot make
    // an unsigned package pass.
    int userAnswer = kTrustNotTrusted;

private:
    struct Entry
    {
        std::string path;
        int result;
        bool isSigned;
        std::string signerFile;
    };
    std::vector<Entry> m_answers;
};

// With both files signed, two silent checks come first and the signers then choose the UI of the
// last one: A and A give kTrustUiOnlyWhenWrong, A and B give kTrustUiAll. An unsigned setup has no
// signer to compare, so one silent check drops out and the list is just kTrustUiNone, kTrustUiAll.
TEST_F(PackageTrust, AsksTheUserUnlessSetupAndPackageShareTheSigner)
{
    struct Case
    {
        const char* name;
        bool setupSigned;
        std::string packageSigner;  // empty: unsigned
        int userAnswer;
        std::vector<DWORD> expectedUi;
        int expected;
    } cases[] = {
        {"same signer",
         true,
         m_signedA,
         kTrustNotTrusted,
         {kTrustUiNone, kTrustUiNone, kTrustUiOnlyWhenWrong},
         kTrustTrusted},
        {"other signer, user refuses",
         true,
         m_signedB,
         kTrustNotTrusted,
         {kTrustUiNone, kTrustUiNone, kTrustUiAll},
         kTrustNotTrusted},
        {"other signer, user accepts",
         true,
         m_signedB,
         kTrustTrusted,
         {kTrustUiNone, kTrustUiNone, kTrustUiAll},
         kTrustTrusted},
        {"unsigned package", true, "", kTrustTrusted, {kTrustUiNone, kTrustUiNone, kTrustUiAll}, kTrustNotTrusted},
        {"unsigned setup", false, m_signedA, kTrustNotTrusted, {kTrustUiNone, kTrustUiAll}, kTrustNotTrusted},
    };
    // The two names serve as keys for the provider's answers; the certificates come from the
    // signed test programs.
    const std::string setup = "C:\\setup.exe";
    const std::string package = "C:\\bravik.msi";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new provider for each case, so the recorded lists start empty.
        RecordedProvider provider;
        provider.userAnswer = c.userAnswer;
        provider.Answer(setup, c.setupSigned ? kTrustTrusted : kTrustNotTrusted, c.setupSigned,
                        c.setupSigned ? m_signedA : "");
        bool packageSigned = !c.packageSigner.empty();
        provider.Answer(package, packageSigned ? kTrustTrusted : kTrustNotTrusted, packageSigned, c.packageSigner);
        EXPECT_EQ(c.expected,
                  CheckPackageTrust(setup.c_str(), package.c_str(), INVALID_HANDLE_VALUE, nullptr, provider.Check()));
        EXPECT_EQ(c.expectedUi, provider.uiChoices);
        // The question that decides, asked last, must be about the package and not about setup.
        EXPECT_EQ(package, provider.files.back());
    }
}

// kTrustNoProvider comes back unchanged after a single call: once the provider is known to be
// missing, no further question is asked.
TEST_F(PackageTrust, WithoutATrustProviderNothingIsChecked)
{
    int calls = 0;
    FileTrustCheck none = [&](LPCWSTR, HANDLE, HWND, DWORD, bool*, PCCERT_CONTEXT*) {
        ++calls;
        return static_cast<int>(kTrustNoProvider);
    };
    EXPECT_EQ(kTrustNoProvider,
              CheckPackageTrust(m_setupA.c_str(), m_signedA.c_str(), INVALID_HANDLE_VALUE, nullptr, none));
    EXPECT_EQ(1, calls);
}

// Exit codes for setup signed by A. A missing file gives the same code as a failed check, while a
// wrong number of files, none or two, gives ERROR_BAD_ARGUMENTS. The "-V" case also covers the
// dash, the capital letter and a path without quotes.
TEST_F(PackageTrust, VerifyModeExitCodes)
{
    struct Case
    {
        const char* name;
        std::string commandLine;
        DWORD expected;
    } cases[] = {
        {"signed like setup", "/v \"" + m_signedA + "\"", 0},
        {"unsigned", "/v \"" + m_unsigned + "\"", kNotTrusted},
        {"changed after signing", "-V " + m_tampered, kNotTrusted},
        {"missing file", "/v \"" + std::string(m_temp / "none.msi") + "\"", kNotTrusted},
        {"no file", "/v", ERROR_BAD_ARGUMENTS},
        {"two files", "/v \"" + m_signedA + "\" \"" + m_signedB + "\"", ERROR_BAD_ARGUMENTS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, VerifyCommandLine(m_setupA.c_str(), c.commandLine.c_str()));
    }
    // Wine's full trust UI asks nobody and takes another signer.
    EXPECT_EQ(0u, VerifyCommandLine(m_setupA.c_str(), ("/v " + m_signedB).c_str()));
}

}  // namespace
