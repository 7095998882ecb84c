/*
 * Checks the table that links filter class IDs to module files and display names, and the creation
 * of filters through it. A DSLibFiltersManagerUser must exist before filters are created or rows
 * added; the table is shared by all users and lives as long as one of them does. Creation looks
 * for the listed module first and turns to COM when the class is not listed or its module is not
 * found. A module is unloaded when the last user goes, provided no filter from it is still alive,
 * so many tests depend on the order in which filters and users are destroyed.
 */
#include "support/DShowTestGraph.h"
#include "support/TempFolder.h"

#include "DSLibFiltersManager.h"
#include "DSLibKnownFilter.h"
#include "IDSLibTestRendererControl.h"
#include "TestPairClasses.h"

#include <thread>
#include <vector>

namespace {

// {0D1B8F3C-2A4E-4B6D-9E1F-3C5A7B9D0E11}: a class no module and no registration knows.
const CLSID kUnknownClass = {0x0D1B8F3C, 0x2A4E, 0x4B6D, {0x9E, 0x1F, 0x3C, 0x5A, 0x7B, 0x9D, 0x0E, 0x11}};
// Row 1, "DivX encoder filter", and row 14, "QVM2 Video Decoder".
const CLSID& kDivXEncoder = g_DSLibKnownFilterRows[0].clsid;
// The array counts from 0, so row 14 is index 13.
const CLSID& kQvm2Decoder = g_DSLibKnownFilterRows[13].clsid;

// The buffer starts zeroed, so a failed query gives an empty string. The result is a CString copy,
// which outlives the local buffer.
CString ModulePath(HMODULE module)
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(module, path, MAX_PATH);
    return path;
}

// GetModuleHandleA adds no reference to the module, so asking does not keep it loaded and cannot
// spoil the unload checks.
bool IsLoaded(LPCSTR moduleName)
{
    return GetModuleHandleA(moduleName) != nullptr;
}

// Each test starts with no handle attached, so the first attach fills the
// table and the last detach empties it.
class KnownFilters : public testing::Test
{
};

}  // namespace

TEST_F(KnownFilters, TheFirstUserFillsAllRowsInTableOrder)
{
    DSLibFiltersManagerUser user;
    // The table's size is fixed here on purpose: adding or dropping a row means changing this
    // number too.
    ASSERT_EQ(52u, g_DSLibKnownFilterRowCount);
    for (size_t row = 0; row < g_DSLibKnownFilterRowCount; ++row) {
        // With 52 rows the valid indexes are 0 to 51, so 99 reveals a lookup that succeeds without
        // storing an index.
        size_t index = 99;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::FindFilterEntry(g_DSLibKnownFilterRows[row].clsid, &index)) << row;
        EXPECT_EQ(row, index);
    }
    std::wstring name;
    ASSERT_TRUE(CDSLibFiltersManager::GetFilterName(user, CLSID_DSLibTestRenderer, name));
    EXPECT_EQ(L"PW Test Renderer", name);
    ASSERT_TRUE(CDSLibFiltersManager::GetFilterName(user, g_DSLibKnownFilterRows[4].clsid, name));
    EXPECT_EQ(L"PW Stream Spiltter", name);
    EXPECT_FALSE(CDSLibFiltersManager::GetFilterName(user, kUnknownClass, name));
    // The index pointer may be null when only the presence of a class matters.
    EXPECT_EQ(E_FAIL, CDSLibFiltersManager::FindFilterEntry(kUnknownClass, nullptr));
}

TEST_F(KnownFilters, AListedFilterComesFromItsModuleInTheProgramFolder)
{
    // Declared outside the block, so it would outlive the user; hence the explicit reset before
    // the block ends.
    ComPtr<IBaseFilter> filter;
    {
        DSLibFiltersManagerUser user;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, filter.Put()));
        ComPtr<IDSLibTestRendererControl> control;
        EXPECT_HRESULT_SUCCEEDED(filter.As(IID_IDSLibTestRendererControl, control));
        HMODULE module = GetModuleHandleA("PwTRnd.ax");
        ASSERT_TRUE(module != nullptr);
        // The loaded file must be the one in the program folder. The comparison ignores case, as
        // Windows paths do.
        EXPECT_EQ(0, ModulePath(module).CompareNoCase(testsupport::ProgramFolder() + "PwTRnd.ax"));
        // The last filter has to go before the user does, or the module would count as in use and
        // stay loaded. The control pointer, a later local than user, is released ahead of it
        // anyway.
        filter.Reset();
    }
    EXPECT_FALSE(IsLoaded("PwTRnd.ax")) << "the last user unloads idle modules";
    EXPECT_EQ(E_FAIL, CDSLibFiltersManager::FindFilterEntry(CLSID_DSLibTestRenderer, nullptr));
}

TEST_F(KnownFilters, UnlistedAndAbsentFiltersGoThroughCom)
{
    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> filter;
    // This class has no row in the table, so it can only have come from COM.
    EXPECT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_AviSplitter, filter.Put()));
    EXPECT_TRUE(filter);

    // Listed, its module absent and the class not registered: COM's failure.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CDSLibFiltersManager::CreateFilter(user, kDivXEncoder, filter.Put()));
    // The pointer held the splitter before; a failed creation must not leave an old filter in it.
    EXPECT_FALSE(filter);

    // Listed, its module absent, the class registered: COM creates it.
    ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, CLSID_NullRenderer, "AbsentRenderer.ax", L"Absent"));
    EXPECT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_NullRenderer, filter.Put()));
    EXPECT_TRUE(filter);
}

TEST_F(KnownFilters, BadArgumentsFailCleanly)
{
    DSLibFiltersManagerUser user;
    ComPtr<IBaseFilter> filter;
    // Both arguments are bad here, so the code returned shows which test comes first.
    EXPECT_EQ(E_POINTER, CDSLibFiltersManager::CreateFilter(user, GUID_NULL, nullptr)) << "the pointer is tested first";
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::CreateFilter(user, GUID_NULL, filter.Put()));

    ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, kUnknownClass, "ab", L"Short"));
    // The table accepts a module name of two characters, and only creation refuses it. COM is not
    // asked, as it would have answered REGDB_E_CLASSNOTREG for this class.
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::CreateFilter(user, kUnknownClass, filter.Put()));
    // Class ID, module name and display name are each required; these three calls spoil one at a
    // time.
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::AddFilterEntry(user, GUID_NULL, "x.ax", L"x"));
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestPairA, nullptr, L"x"));
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestPairA, "x.ax", nullptr));
    EXPECT_EQ(E_POINTER, CDSLibFiltersManager::CreateFilterFromModule(filter.Put(), nullptr, kUnknownClass));
}

TEST_F(KnownFilters, ADuplicateRowIsRefusedAndTheFirstStays)
{
    DSLibFiltersManagerUser user;
    // S_FALSE is a success code, so a caller who tests only with SUCCEEDED would not notice that
    // the row was refused.
    EXPECT_EQ(S_FALSE, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestRenderer, "Other.ax", L"Other"));
    std::wstring name;
    ASSERT_TRUE(CDSLibFiltersManager::GetFilterName(user, CLSID_DSLibTestRenderer, name));
    EXPECT_EQ(L"PW Test Renderer", name);
}

TEST_F(KnownFilters, AModuleWithoutTheExportsIsRefusedWithoutFallingBackToCom)
{
    DSLibFiltersManagerUser user;
    // version.dll lies in the system folder and exports no class factory.
    ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, CLSID_NullRenderer, "version.dll", L"No exports"));
    ComPtr<IBaseFilter> filter;
    // COM could create this class, so the error proves that it was not asked. A module that is
    // found but unusable ends the creation, unlike one that is absent.
    EXPECT_EQ(E_INVALIDARG, CDSLibFiltersManager::CreateFilter(user, CLSID_NullRenderer, filter.Put()));
    EXPECT_FALSE(filter);
}

TEST_F(KnownFilters, TwoClassesOfOneModuleShareItAndItUnloadsAtTheEnd)
{
    // Makes sure no earlier test left the module loaded, which would make the checks on loading
    // and unloading below meaningless.
    ASSERT_FALSE(IsLoaded("DSLibTestPair.ax"));
    {
        DSLibFiltersManagerUser user;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestPairA, "DSLibTestPair.ax", L"A"));
        ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestPairB, "DSLibTestPair.ax", L"B"));
        // Declared after user, so both filters are released before it at the end of the block, and
        // the module is idle when the last user goes.
        ComPtr<IBaseFilter> a, b;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestPairA, a.Put()));
        HMODULE module = GetModuleHandleA("DSLibTestPair.ax");
        ASSERT_TRUE(module != nullptr);
        ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestPairB, b.Put()));
        // An unchanged handle shows that the second class came from the module already loaded.
        EXPECT_EQ(module, GetModuleHandleA("DSLibTestPair.ax"));
        CLSID clsid;
        // Both classes live in one file, so the class ID is asked for to show that the right one
        // was created.
        b->GetClassID(&clsid);
        EXPECT_EQ(CLSID_DSLibTestPairB, clsid);
    }
    EXPECT_FALSE(IsLoaded("DSLibTestPair.ax")) << "each load is balanced by one unload";
}

TEST_F(KnownFilters, AModuleInUseKeepsItsRowWhenTheLastUserGoes)
{
    // Outlives the first user on purpose, which keeps its module in use when that user goes.
    ComPtr<IBaseFilter> kept;
    {
        DSLibFiltersManagerUser user;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, kept.Put()));
    }
    EXPECT_TRUE(IsLoaded("PwTRnd.ax"));
    // The row must survive with its loaded module, or nothing would remain to unload it by later.
    EXPECT_EQ(S_OK, CDSLibFiltersManager::FindFilterEntry(CLSID_DSLibTestRenderer, nullptr));
    EXPECT_EQ(E_FAIL, CDSLibFiltersManager::FindFilterEntry(kDivXEncoder, nullptr)) << "idle rows go";

    {
        // The next first user brings the other rows back.
        DSLibFiltersManagerUser user;
        EXPECT_EQ(S_OK, CDSLibFiltersManager::FindFilterEntry(kDivXEncoder, nullptr));
        ComPtr<IBaseFilter> second;
        // The surviving row still serves new filters after the table has been filled up around it.
        EXPECT_EQ(S_OK, CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, second.Put()));
        // Both filters are gone before the user: kept here, and second as a later local at the end
        // of the block. The last detach then finds the module idle and drops its row as well.
        kept.Reset();
    }
    EXPECT_FALSE(IsLoaded("PwTRnd.ax"));
    EXPECT_EQ(E_FAIL, CDSLibFiltersManager::FindFilterEntry(CLSID_DSLibTestRenderer, nullptr));
}

TEST_F(KnownFilters, AModuleIsNeverLoadedFromTheCurrentFolder)
{
    testsupport::TempFolder folder;
    // The planted file is a copy of a working module, so only the search rule can keep it from
    // being loaded.
    ASSERT_TRUE(CopyFileA(testsupport::ProgramFolder() + "DSLibTestPair.ax", folder / "Planted.ax", FALSE));
    char previous[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, previous);
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path()));
    // Declared outside the block so that the result can be checked once the user is gone and the
    // old folder is back.
    HRESULT hr;
    {
        DSLibFiltersManagerUser user;
        ASSERT_EQ(S_OK, CDSLibFiltersManager::AddFilterEntry(user, CLSID_DSLibTestPairA, "Planted.ax", L"Planted"));
        ComPtr<IBaseFilter> filter;
        hr = CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestPairA, filter.Put());
    }
    // Restored before the checks, so that later tests run in the usual folder and the temporary
    // one is no longer in use when its turn to be deleted comes.
    SetCurrentDirectoryA(previous);
    EXPECT_EQ(REGDB_E_CLASSNOTREG, hr) << "only the program folder and the system folder count";
    EXPECT_FALSE(IsLoaded("Planted.ax"));
}

TEST_F(KnownFilters, UsersOnManyThreadsShareTheTableSafely)
{
    std::vector<std::thread> threads;
    // Shared by the four threads, so it is atomic; a plain int would lose counts.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures] {
            // COM is initialised per thread, so each thread enters and leaves it for itself.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (int i = 0; i < 100; ++i) {
                // A new user for each round, 400 in all. Whenever no other thread holds one, the
                // table is emptied and filled again, so filling and emptying run against lookups
                // on other threads. The filter is a later local and is released first.
                DSLibFiltersManagerUser user;
                ComPtr<IBaseFilter> filter;
                if (CDSLibFiltersManager::CreateFilter(user, CLSID_DSLibTestRenderer, filter.Put()) != S_OK)
                    ++failures;
                std::wstring name;
                if (!CDSLibFiltersManager::GetFilterName(user, kQvm2Decoder, name) || name != L"QVM2 Video Decoder")
                    ++failures;
            }
            CoUninitialize();
        });
    // Joining comes before the checks: only then is the count final and the last user gone, so
    // that the module must be unloaded.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, failures);
    EXPECT_FALSE(IsLoaded("PwTRnd.ax"));
}
