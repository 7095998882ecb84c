// Profiles, three-profile sets and the profiles manager, apart from the
// built-in lists.
#include "BEProfilesManager.h"
#include "PSTestClasses.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

namespace {

// Returns a bare pointer to a new object. Each caller passes it straight to m_vProfiles.Add, and
// nothing in the tests deletes it.
CDSLibBEProfile* NewProfile(DWORD unique, const char* name)
{
    auto* profile = new CDSLibBEProfile;
    profile->m_dwUniqueID = unique;
    profile->sName = name;
    return profile;
}

}  // namespace

TEST(BEProfile, NewProfilesAndSets)
{
    CDSLibBEProfile profile;
    EXPECT_EQ(3, profile.m_nSchemaVersion);
    EXPECT_EQ(0u, profile.m_dwUniqueID);
    EXPECT_EQ(0, profile.GetDefaultIndex());
    EXPECT_EQ(0, profile.GetChoice());
    EXPECT_EQ(&profile.m_CmDevice, profile.GetItem(1));
    // A profile has two items, the file settings at 0 and the device settings at 1, so both 2 and
    // -1 are out of range.
    EXPECT_EQ(E_FAIL, profile.SetChoice(2));
    EXPECT_EQ(E_FAIL, profile.SetChoice(-1));
    EXPECT_EQ(S_OK, profile.SetChoice(1));
    EXPECT_EQ(4, profile.GetPropertyKind());

    CDSLibBEThreeProfilesSet set;
    EXPECT_EQ(3, set.GetCount());
    // A set starts at its middle level: low is 0, medium 1 and high 2.
    EXPECT_EQ(1, set.GetDefaultIndex());
    EXPECT_EQ(1, set.GetChoice());
    EXPECT_EQ(&set.m_ProfilHigh, set.GetItem(2));
    EXPECT_EQ(S_OK, set.SetChoice(2));
    EXPECT_EQ(E_FAIL, set.SetChoice(3));
    // The refused index 3 leaves the choice of 2 unchanged.
    EXPECT_EQ(2, set.GetChoice());

    CDSLibBEProfilesManager manager;
    EXPECT_EQ(-1, manager.GetPropertyKind());
    EXPECT_EQ(0, manager.GetCount());
}

TEST(BEProfile, CopiesTakeEverythingPersisted)
{
    CDSLibBEProfile source;
    source.sName = "Mine";
    source.dwNameSID = 25700;
    source.m_dwUniqueID = 0xFF0003FF;
    // The version differs from the 3 of a new profile, so finding 2 in the copy proves it was
    // copied and not just initialised.
    source.m_nSchemaVersion = 2;
    source.SetChoice(1);
    source.m_CmFile.eContainerFormat.SelectValue(4);
    source.m_CmFile.m_CmVideo.SelectItem("CDSLibBECmVideoSettingQVM2", 0, 0);
    source.m_CmDevice.vDeviceFrameRate.SetValues(25000, {25000});
    source.m_CmDevice.sName = "not copied";
    const BYTE bytes[] = {1, 2};
    source.m_Picture.m_bbPicture.Assign(bytes, sizeof(bytes));
    CDSLibBEProfile copy(&source);
    EXPECT_EQ("Mine", copy.sName);
    EXPECT_EQ(0xFF0003FFu, copy.m_dwUniqueID);
    EXPECT_EQ(2, copy.m_nSchemaVersion);
    EXPECT_EQ(1, copy.GetChoice());
    EXPECT_EQ(4, copy.m_CmFile.eContainerFormat.GetSelectedValue(nullptr));
    EXPECT_EQ(1, copy.m_CmFile.m_CmVideo.GetCount());
    EXPECT_EQ(25000, copy.m_CmDevice.vDeviceFrameRate.GetSelectedValue(nullptr));
    // The copy takes the device's frame rates but not its name, so the device settings are copied
    // in part.
    EXPECT_EQ("", copy.m_CmDevice.sName);
    EXPECT_EQ(2u, copy.m_Picture.m_bbPicture.GetCount());
    // The item list of a copy must point to its own members. Pointers to the source's members
    // would dangle once the source was gone.
    EXPECT_EQ(&copy.m_CmFile, copy.GetItem(0));

    // From anything else, a default profile.
    CDSLibBEThreeProfilesSet set;
    // The constructor accepts other property classes and null. Anything that is not a profile
    // gives the values of a new one, with no error reported.
    CDSLibBEProfile fromSet(&set);
    EXPECT_EQ(3, fromSet.m_nSchemaVersion);
    CDSLibBEProfile fromNothing(nullptr);
    EXPECT_EQ(0u, fromNothing.m_dwUniqueID);

    set.sName = "Levels";
    set.m_ProfilHigh.m_dwUniqueID = 0xFF030002;
    set.SetChoice(0);
    CDSLibBEThreeProfilesSet setCopy(&set);
    EXPECT_EQ("Levels", setCopy.sName);
    EXPECT_EQ(0xFF030002u, setCopy.m_ProfilHigh.m_dwUniqueID);
    EXPECT_EQ(0, setCopy.GetChoice());
    EXPECT_EQ(&setCopy.m_ProfilLow, setCopy.GetItem(0));
    CDSLibBEThreeProfilesSet fromProfile(&source);
    EXPECT_EQ(1, fromProfile.GetChoice());
    EXPECT_EQ(0u, fromProfile.m_ProfilHigh.m_dwUniqueID);
}

TEST(BEProfilesManager, AssignCopiesProfilesAndSetsWithTheChoice)
{
    CDSLibBEProfilesManager source;
    source.m_nSchemaVersion = 2;
    // The shift binds tighter than the OR, so n lands in byte 1: n = 2 gives 0xFF0002FF. With the
    // set added below, the list has five items.
    for (DWORD n = 0; n < 4; ++n)
        ASSERT_EQ(S_OK, source.m_vProfiles.Add(NewProfile(0xFF0000FF | n << 8, "single")));
    ASSERT_EQ(S_OK, source.m_vProfiles.Add(new CDSLibBEThreeProfilesSet));
    source.m_vProfiles.SetChoice(1);

    CDSLibBEProfilesManager target;
    // The old entry shows that Assign replaces the list: appending would give six items instead of
    // five.
    target.m_vProfiles.Add(NewProfile(0, "old"));
    target.Assign(source);
    ASSERT_EQ(5, target.GetCount());
    EXPECT_EQ(1, target.m_vProfiles.GetChoice());
    EXPECT_EQ(2, target.GetSchemaVersion());
    EXPECT_EQ("CDSLibBEThreeProfilesSet", target.m_vProfiles.GetItem(4)->GetClassName());
    // The items are copied, not shared, so each manager's list has objects of its own.
    EXPECT_NE(source.m_vProfiles.GetItem(0), target.m_vProfiles.GetItem(0));
    EXPECT_EQ(PSSaveToXml(&source), PSSaveToXml(&target));

    CDSLibBEProfilesManager copy(source);
    EXPECT_EQ(5, copy.GetCount());
    EXPECT_EQ(1, copy.m_vProfiles.GetChoice());
}

TEST(BEProfilesManager, AssignIsAllOrNothing)
{
    CDSLibBEProfilesManager source;
    source.m_nSchemaVersion = 4;
    source.m_vProfiles.Add(NewProfile(0xFF0000FF, "single"));
    source.m_vProfiles.Add(new CDSLibBEThreeProfilesSet);
    // A PROP_BOOL is neither a profile nor a set. It stands last, so two items that can be copied
    // come before it, and the empty target shows that they are dropped as well.
    source.m_vProfiles.Add(new PROP_BOOL);
    source.m_vProfiles.SetChoice(1);

    CDSLibBEProfilesManager target;
    target.m_vProfiles.Add(NewProfile(0, "old"));
    target.Assign(source);
    // A failed copy does not keep the old list either: the entry "old" is gone and the choice is
    // -1. The schema version is still taken over, so it does not tell whether the copy succeeded.
    EXPECT_EQ(0, target.GetCount());
    EXPECT_EQ(-1, target.m_vProfiles.GetChoice());
    EXPECT_EQ(4, target.GetSchemaVersion());
}

TEST(BEProfilesManager, DeviceProfilesByTheirNumber)
{
    CDSLibBEProfilesManager manager;
    auto* set = new CDSLibBEThreeProfilesSet;
    set->m_ProfilLow.m_dwUniqueID = 0xFF030000;
    set->m_ProfilMedium.m_dwUniqueID = 0xAA000300;
    set->m_ProfilHigh.m_dwUniqueID = 0xFF030002;
    manager.m_vProfiles.Add(set);
    manager.m_vProfiles.Add(NewProfile(0xFF0300FF, "group"));
    manager.m_vProfiles.Add(NewProfile(0x040009FF, "nine"));
    // This profile also has 3 in byte 1 and 0 in byte 2, but the set comes earlier in the list.
    // The search looks inside sets and stops at the first match, so the medium level is found
    // instead.
    manager.m_vProfiles.Add(NewProfile(0xFF0003FF, "three"));

    EXPECT_EQ("nine", manager.FindDeviceProfile(9)->sName);
    // Bytes 0 and 3 are not looked at: the set's medium level has byte 1 = 3.
    EXPECT_EQ(&set->m_ProfilMedium, manager.FindDeviceProfile(3));
    // Byte 2 must be zero: neither the set's low level nor the group profile.
    EXPECT_EQ(nullptr, manager.FindDeviceProfile(0));
    // A number that no profile has gives null, so callers must test the result before using it.
    EXPECT_EQ(nullptr, manager.FindDeviceProfile(5));
}

TEST(BEProfilesManager, PairsWithoutAList)
{
    struct Case
    {
        DWORD flag;
        long kind;
        HRESULT result;
    };
    for (Case c : {Case{4, 2, E_NOTIMPL}, Case{0, 3, E_INVALIDARG}, Case{1, 0, E_INVALIDARG},
                   Case{0x40, 0, E_INVALIDARG}, Case{1, 1, E_INVALIDARG}, Case{2, 2, E_INVALIDARG}}) {
        // Starts as success, so the codes below must come from the constructor. It can only report
        // failure through this pointer: the object exists either way, empty and with schema
        // version 3.
        HRESULT hr = S_OK;
        CDSLibBEProfilesManager manager(&hr, c.flag, c.kind);
        EXPECT_EQ(c.result, hr) << c.flag << "," << c.kind;
        EXPECT_EQ(0, manager.GetCount());
        EXPECT_EQ(3, manager.GetSchemaVersion());
    }
    // Any non-zero flag with kind 3 gives the device list; no result asked for.
    CDSLibBEProfilesManager devices(nullptr, 0x100, 3);
    EXPECT_EQ(38, devices.GetCount());
}

TEST(BEProfilesManager, ReadFromXml)
{
    CDSLibBEProfilesManager manager;
    manager.m_vProfiles.Add(NewProfile(0xFF0007FF, "seven"));
    manager.m_vProfiles.Add(new CDSLibBEThreeProfilesSet);
    manager.m_vProfiles.SetChoice(0);
    const std::string text = PSSaveToXml(&manager);
    // An item's key is made of its index in four digits and its class name, so the set added
    // second becomes v0001.
    EXPECT_NE(std::string::npos, text.find("<v0001CDSLibBEThreeProfilesSet "));
    auto read = PSLoadAs<CDSLibBEProfilesManager>(text);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(3, read->GetSchemaVersion());
    // 0xFF0007FF has 7 in byte 1. The levels of the new set still have the ID 0, so they cannot
    // match.
    EXPECT_EQ("seven", read->FindDeviceProfile(7)->sName);
    EXPECT_EQ(0, read->m_vProfiles.GetChoice());
    EXPECT_EQ(text, PSSaveToXml(read.get()));
}

TEST(BEProfilesManager, AListWithAForeignKeyLoadsWithoutThatItem)
{
    // The first set's key changed into one that, taken as an XPath, selects the root.
    CDSLibBEProfilesManager avi(nullptr, 1, 2);
    std::string text = PSSaveToXml(&avi);
    const std::string key = "v0000CDSLibBEThreeProfilesSet";
    const size_t listed = text.find(key);
    ASSERT_NE(std::string::npos, listed);
    // Only the first occurrence of the key is replaced. Any later one keeps the old text, so the
    // changed entry no longer leads to the set.
    text.replace(listed, key.size(), "//*| CDSLibBEProfilesManager");

    auto read = PSLoadAs<CDSLibBEProfilesManager>(text);
    ASSERT_NE(nullptr, read);
    // Just the one item is left out. The others load normally and the load as a whole succeeds.
    EXPECT_EQ(avi.GetCount() - 1, read->GetCount());
    EXPECT_FALSE(PSSaveToXml(read.get()).empty());
}
