// The download callback's progress and cancel, and the download addresses.
#include "DownloadBindStatusCallback.h"
#include "DownloadUrl.h"
#include "SetupProgressUi.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives CDownloadBindStatusCallback by hand, with no download running: the tests call OnProgress,
// OnResponse, QueryInterface and Release as the system would, then compare the return codes and
// the totals kept by a SetupProgressUi for which no window is created. The callback works on that
// progress object, so each test declares the progress first and the callback's last reference goes
// before it. The URL test at the end stands apart and only compares the strings BuildDownloadUrl
// makes.
struct Releaser
{
    // The callback counts its references, so the pointer gives up its one reference instead of
    // deleting the object.
    void operator()(CDownloadBindStatusCallback* callback) const { callback->Release(); }
};
// A callback with its first reference, released at the end.
std::unique_ptr<CDownloadBindStatusCallback, Releaser> NewCallback(SetupProgressUi& progress)
{
    return std::unique_ptr<CDownloadBindStatusCallback, Releaser>(new CDownloadBindStatusCallback(progress));
}

struct ProgressCall
{
    ULONG progress;
    ULONG progressMax;
    ULONG status;
};

struct ProgressCase
{
    const char* name;
    std::vector<ProgressCall> calls;
    // Both totals are read once, after the last call of the case.
    DWORD expectedTotal;
    DWORD expectedAdvanced;
};

TEST(DownloadBindStatusCallback, MovesTheBarByTheProgressReported)
{
    // Progress values are running totals, not steps. In the second case the start already brings
    // 64 of 300, which must count, or the bar would end at 236. Without a length the total stays
    // at the 10 of the first call while the advance reaches 70. An end at 40 of 100 still fills
    // the bar to 100.
    const ProgressCase cases[] = {
        {"length known",
         {{0, 300, BINDSTATUS_BEGINDOWNLOADDATA},
          {100, 300, BINDSTATUS_DOWNLOADINGDATA},
          {250, 300, BINDSTATUS_DOWNLOADINGDATA},
          {300, 300, BINDSTATUS_ENDDOWNLOADDATA}},
         300,
         300},
        {"first data with the start",
         {{64, 300, BINDSTATUS_BEGINDOWNLOADDATA}, {300, 300, BINDSTATUS_DOWNLOADINGDATA}},
         300,
         300},
        // Without a length the maximum grows with the data; the end fills the bar to it.
        {"no length",
         {{10, 10, BINDSTATUS_BEGINDOWNLOADDATA},
          {40, 40, BINDSTATUS_DOWNLOADINGDATA},
          {70, 70, BINDSTATUS_ENDDOWNLOADDATA}},
         10,
         70},
        {"end short of the data",
         {{0, 100, BINDSTATUS_BEGINDOWNLOADDATA},
          {40, 100, BINDSTATUS_DOWNLOADINGDATA},
          {40, 100, BINDSTATUS_ENDDOWNLOADDATA}},
         100,
         100},
        {"other codes leave the bar", {{0, 100, BINDSTATUS_CONNECTING}, {5, 100, BINDSTATUS_SENDINGREQUEST}}, 0, 0},
    };
    for (const ProgressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both objects add up what they are told, so each case needs a fresh pair.
        SetupProgressUi progress;
        auto callback = NewCallback(progress);
        for (const ProgressCall& call : c.calls)
            EXPECT_EQ(S_OK, callback->OnProgress(call.progress, call.progressMax, call.status, nullptr));
        EXPECT_EQ(c.expectedTotal, progress.Total());
        EXPECT_EQ(c.expectedAdvanced, progress.Advanced());
    }
}

TEST(DownloadBindStatusCallback, AbortsTheDataOnceCancelled)
{
    SetupProgressUi progress;
    auto callback = NewCallback(progress);
    EXPECT_EQ(S_OK, callback->OnProgress(0, 100, BINDSTATUS_BEGINDOWNLOADDATA, nullptr));
    progress.Cancel();
    // Cancel refuses only the codes that carry data; a connection code still gets S_OK.
    EXPECT_EQ(S_OK, callback->OnProgress(0, 0, BINDSTATUS_CONNECTING, nullptr));
    EXPECT_EQ(E_ABORT, callback->OnProgress(50, 100, BINDSTATUS_DOWNLOADINGDATA, nullptr));
    EXPECT_EQ(E_ABORT, callback->OnProgress(100, 100, BINDSTATUS_ENDDOWNLOADDATA, nullptr));
}

TEST(DownloadBindStatusCallback, ADetachedCallbackAbortsAndLeavesTheWindowAlone)
{
    SetupProgressUi progress;
    auto callback = NewCallback(progress);
    callback->Detach();
    // An attached callback would set a total of 100 and advance by 10 here.
    EXPECT_EQ(E_ABORT, callback->OnProgress(10, 100, BINDSTATUS_BEGINDOWNLOADDATA, nullptr));
    EXPECT_EQ(0u, progress.Total());
    EXPECT_EQ(0u, progress.Advanced());
}

TEST(DownloadBindStatusCallback, KeepsTheServersStatus)
{
    SetupProgressUi progress;
    auto callback = NewCallback(progress);
    IHttpNegotiate* negotiate = nullptr;
    // This takes a second reference, which must be released below or the callback would outlive
    // the test.
    ASSERT_EQ(S_OK, callback->QueryInterface(IID_IHttpNegotiate, reinterpret_cast<void**>(&negotiate)));
    EXPECT_EQ(0u, callback->ResponseCode());
    // Starts as a non-null value, so the null found afterwards must have been written by
    // OnResponse.
    LPWSTR extra = reinterpret_cast<LPWSTR>(1);
    EXPECT_EQ(S_OK, negotiate->OnResponse(404, L"HTTP/1.1 404 Not Found\r\n", nullptr, &extra));
    EXPECT_EQ(nullptr, extra);
    EXPECT_EQ(404u, callback->ResponseCode());
    negotiate->Release();
}

TEST(DownloadBindStatusCallback, AnswersForItsOwnInterfacesOnly)
{
    SetupProgressUi progress;
    // A raw pointer, because the test itself gives back each reference and checks the count left.
    auto* callback = new CDownloadBindStatusCallback(progress);
    void* object = nullptr;
    EXPECT_EQ(S_OK, callback->QueryInterface(IID_IBindStatusCallback, &object));
    EXPECT_EQ(static_cast<IBindStatusCallback*>(callback), object);
    EXPECT_EQ(S_OK, callback->QueryInterface(IID_IUnknown, &object));
    // Set to something non-null first, to show that a refused interface clears the result.
    object = callback;
    EXPECT_EQ(E_NOINTERFACE, callback->QueryInterface(IID_IStream, &object));
    EXPECT_EQ(nullptr, object);
    EXPECT_EQ(E_INVALIDARG, callback->QueryInterface(IID_IUnknown, nullptr));
    // Two references taken above and the first one: the last release deletes it.
    EXPECT_EQ(2u, callback->Release());
    EXPECT_EQ(1u, callback->Release());
    EXPECT_EQ(0u, callback->Release());
}

TEST(DownloadUrl, JoinsTheBaseAndTheNameAndCanonicalises)
{
    // A slash is added only where the base lacks one, so "/pub" and "/pub/" give the same address.
    // Spaces become %20 and "a/../b" folds to "b".
    struct Case
    {
        const char* base;
        const char* name;
        const char* expected;
    } cases[] = {
        {"http://127.0.0.1:8080/pub", "bravik.msi", "http://127.0.0.1:8080/pub/bravik.msi"},
        {"http://127.0.0.1:8080/pub/", "bravik.msi", "http://127.0.0.1:8080/pub/bravik.msi"},
        {"http://127.0.0.1:8080/my files", "bravik 2.msi", "http://127.0.0.1:8080/my%20files/bravik%202.msi"},
        {"http://127.0.0.1:8080/a/../b", "x.exe", "http://127.0.0.1:8080/b/x.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        std::string url;
        EXPECT_EQ(0u, BuildDownloadUrl(c.base, c.name, url));
        EXPECT_EQ(c.expected, url);
    }
}

}  // namespace
