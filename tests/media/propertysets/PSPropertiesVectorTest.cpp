/*
 * Checks the ordered list that holds property objects and remembers one of them as the choice.
 * Each item has a key made from its position and class name; the keys are listed in one attribute
 * and serve as the tags of the child elements, so they must follow every change of the order.
 * Loading goes by that list and drops keys that yield no object. The choice is stored as an index,
 * which can point beyond the items and then reads as -1.
 */
#include "PSTestClasses.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Returns a new object for a vector to take over; the tests do not delete a flag once it has been
// added.
PROP_BOOL* NamedFlag(const char* name)
{
    auto* flag = new PROP_BOOL;
    flag->sName = name;
    return flag;
}

// Needs items that have common info. A nested CPSPropertiesVectorImpl has no such header and must
// not be in the vector passed here.
std::vector<std::string> ItemNames(CPSPropertiesVectorImpl& vector)
{
    std::vector<std::string> names;
    for (long i = 0; i < vector.GetCount(); ++i)
        names.push_back(vector.GetItem(i)->GetCommonInfo()->GetName());
    return names;
}

// The item keys as the vector writes them.
std::string ItemsAttribute(CPSPropertiesVectorImpl& vector)
{
    const std::string text = PSSaveToXml(&vector);
    const std::string marker = "m_vsItemsName=\"";
    // Relies on the attribute being present, which holds because the vector writes it even when it
    // is empty.
    const size_t start = text.find(marker) + marker.size();
    return text.substr(start, text.find('"', start) - start);
}

}  // namespace

TEST(PSPropertiesVector, StartsEmptyWithoutChoice)
{
    CPSPropertiesVectorImpl vector;
    EXPECT_EQ(0, vector.GetCount());
    EXPECT_EQ(-1, vector.GetChoice());
    EXPECT_EQ(-1, vector.GetDefaultIndex());
    EXPECT_EQ(nullptr, vector.GetItem(0));
    // The vector is its own properties vector, so code that has just a CPSDOM can reach the items.
    EXPECT_EQ(&vector, static_cast<CPSDOM&>(vector).GetPropertiesVector());
    EXPECT_EQ(PS_KIND_OBJECT, vector.GetPropertyKind());
    EXPECT_EQ("<CPSPropertiesVectorImpl m_lChoice=\"-1\" m_vsItemsName=\"\"/>", PSSaveToXml(&vector));
}

TEST(PSPropertiesVector, AddRefusesNullAndDuplicates)
{
    CPSPropertiesVectorImpl vector;
    EXPECT_EQ(E_POINTER, vector.Add(nullptr));
    PROP_BOOL* flag = NamedFlag("a");
    ASSERT_EQ(S_OK, vector.Add(flag));
    // It is the same object that is refused, not the same name: two flags called "twin" can stand
    // in one vector.
    EXPECT_EQ(E_INVALIDARG, vector.Add(flag));
    EXPECT_EQ(1, vector.GetCount());
    // The default index is -1 in an empty vector and 0 once there is an item.
    EXPECT_EQ(0, vector.GetDefaultIndex());
}

TEST(PSPropertiesVector, KeysFollowTheItemOrderAfterRemoval)
{
    CPSPropertiesVectorImpl vector;
    vector.Add(NamedFlag("a"));
    vector.Add(new PROP_STRING);
    vector.Add(new CPSTemplProp<int>);
    // Each entry is "v", the index in four digits, the class name and the ending ";A_Z". Entries
    // follow each other without a separator.
    EXPECT_EQ("v0000PROP_BOOL;A_Zv0001PROP_STRING;A_Zv0002CSampleProperty_int;A_Z", ItemsAttribute(vector));

    ASSERT_EQ(S_OK, vector.RemoveAt(0));
    // The remaining items move down by one and their numbers with them: 0001 becomes 0000 and 0002
    // becomes 0001.
    EXPECT_EQ("v0000PROP_STRING;A_Zv0001CSampleProperty_int;A_Z", ItemsAttribute(vector));
    const std::string text = PSSaveToXml(&vector);
    EXPECT_NE(std::string::npos, text.find("<v0000PROP_STRING "));
    EXPECT_NE(std::string::npos, text.find("<v0001CSampleProperty_int "));
    EXPECT_EQ(std::string::npos, text.find("v0002"));
    EXPECT_EQ(E_INVALIDARG, vector.RemoveAt(2));
    EXPECT_EQ(E_INVALIDARG, vector.RemoveAt(-1));

    // The keys are renamed in the map too: the next item gets a free key.
    ASSERT_EQ(S_OK, vector.Add(NamedFlag("d")));
    EXPECT_EQ("v0000PROP_STRING;A_Zv0001CSampleProperty_int;A_Zv0002PROP_BOOL;A_Z", ItemsAttribute(vector));
}

TEST(PSPropertiesVector, TheChoiceFollowsItsItemWhenAnEarlierOneGoes)
{
    CPSPropertiesVectorImpl vector;
    for (const char* name : {"a", "b", "c", "d"})
        vector.Add(NamedFlag(name));
    ASSERT_EQ(S_OK, vector.SetChoice(2));

    ASSERT_EQ(S_OK, vector.RemoveAt(0));
    // The choice is lowered with its item: "c" moves from index 2 to 1. Left at 2, the choice
    // would now mean "d".
    ASSERT_EQ(1, vector.GetChoice());
    EXPECT_EQ("c", vector.GetItem(vector.GetChoice())->GetCommonInfo()->GetName());

    // A later item leaves the choice as it is.
    ASSERT_EQ(S_OK, vector.RemoveAt(2));
    EXPECT_EQ(1, vector.GetChoice());
    EXPECT_EQ((std::vector<std::string>{"b", "c"}), ItemNames(vector));
}

TEST(PSPropertiesVector, AChoiceBeyondTheItemsReadsAsNone)
{
    CPSPropertiesVectorImpl vector;
    for (const char* name : {"a", "b", "c"})
        vector.Add(NamedFlag(name));
    vector.SetChoice(2);
    vector.RemoveAt(2);
    // The stored index is still 2 and is compared with the count on reading. With two items it
    // counts as none; the next Add makes index 2 valid again, and the new item is chosen at once.
    EXPECT_EQ(-1, vector.GetChoice());
    vector.Add(NamedFlag("d"));
    EXPECT_EQ(2, vector.GetChoice());

    // SetChoice takes existing indexes, here 0 to 2, so -1 cannot be used to remove the choice.
    EXPECT_EQ(E_INVALIDARG, vector.SetChoice(-1));
    EXPECT_EQ(E_INVALIDARG, vector.SetChoice(3));

    ASSERT_EQ(S_OK, vector.RemoveAll());
    EXPECT_EQ(0, vector.GetCount());
    EXPECT_EQ(-1, vector.GetChoice());
    EXPECT_EQ("", ItemsAttribute(vector));
}

TEST(PSPropertiesVector, FindsAndSelectsByClassOrDisplayName)
{
    CPSPropertiesVectorImpl vector;
    vector.Add(NamedFlag("twin"));
    vector.Add(new PROP_STRING);
    vector.Add(NamedFlag("twin"));
    vector.Add(new CPSPropertiesVectorImpl);

    // Occurrences are counted among the matching items: occurrence 1 of "twin" is index 2, as the
    // string between them is passed over.
    EXPECT_EQ(vector.GetItem(2), vector.FindItem("twin", 1, 1));
    EXPECT_EQ(vector.GetItem(2), vector.FindItem("PROP_BOOL", 1, 0));
    EXPECT_EQ(nullptr, vector.FindItem("twin", 2, 1));
    // Only modes 0 and 1 find something; another mode gives null instead of an error.
    EXPECT_EQ(nullptr, vector.FindItem("twin", 0, 2));
    EXPECT_EQ(nullptr, vector.FindItem(nullptr, 0, 0));
    // Items without display name never match by it.
    EXPECT_EQ(nullptr, vector.FindItem("", 1, 1));

    EXPECT_EQ(S_OK, vector.SelectItem("twin", 1, 1));
    EXPECT_EQ(2, vector.GetChoice());
    EXPECT_EQ(E_FAIL, vector.SelectItem("none", 0, 1));
    // A null name succeeds and keeps the choice, while FindItem answers null for it.
    EXPECT_EQ(S_OK, vector.SelectItem(nullptr, 0, 0));
    EXPECT_EQ(2, vector.GetChoice());
}

TEST(PSPropertiesVector, ShowsAndLocksItemsByName)
{
    CPSPropertiesVectorImpl vector;
    vector.Add(NamedFlag("one"));
    vector.Add(NamedFlag("two"));
    vector.Add(new CPSPropertiesVectorImpl);
    EXPECT_EQ(E_POINTER, vector.SetItemVisible(nullptr, false, 0));

    // Mode 0: every item of the class; items without header are passed over.
    EXPECT_EQ(S_OK, vector.SetItemVisible("PROP_BOOL", false, 0));
    // S_FALSE stands for hidden. It passes SUCCEEDED, so callers must compare with S_OK.
    EXPECT_EQ(S_FALSE, vector.GetItem(0)->GetCommonInfo()->IsVisible());
    EXPECT_EQ(S_FALSE, vector.GetItem(1)->GetCommonInfo()->IsVisible());
    // Succeeds although the one matching item has no header to change.
    EXPECT_EQ(S_OK, vector.SetItemVisible("CPSPropertiesVectorImpl", false, 0));

    // Mode 1: the first item of that display name.
    EXPECT_EQ(S_OK, vector.SetItemChangeable("two", false, 1));
    EXPECT_EQ(S_OK, vector.GetItem(0)->GetCommonInfo()->IsChangeable());
    EXPECT_EQ(S_FALSE, vector.GetItem(1)->GetCommonInfo()->IsChangeable());
    // A name that matches nothing is no error, so the result does not tell whether an item was
    // changed.
    EXPECT_EQ(S_OK, vector.SetItemChangeable("none", false, 1));
    // Mode 3 is accepted but does nothing: "one" stays hidden.
    EXPECT_EQ(S_OK, vector.SetItemVisible("one", true, 3));
    EXPECT_EQ(S_FALSE, vector.GetItem(0)->GetCommonInfo()->IsVisible());
}

TEST(PSPropertiesVector, CopyItemsFromAppendsDeepCopies)
{
    CPSPropertiesVectorImpl source;
    source.Add(NamedFlag("a"));
    source.Add(new CPSTemplProp<unsigned long>);  // cannot be cloned alone
    source.Add(NamedFlag("c"));
    source.SetChoice(2);

    CPSPropertiesVectorImpl target;
    target.Add(NamedFlag("own"));
    target.CopyItemsFrom(source);
    // The item that cannot be cloned is left out without an error, and the items after it are
    // still copied.
    EXPECT_EQ((std::vector<std::string>{"own", "a", "c"}), ItemNames(target));
    EXPECT_NE(source.GetItem(0), target.GetItem(1));
    // The index is copied unchanged. It still means "c" here because the item already in the
    // target makes up for the one left out.
    EXPECT_EQ(2, target.GetChoice());
    EXPECT_EQ("v0000PROP_BOOL;A_Zv0001PROP_BOOL;A_Zv0002PROP_BOOL;A_Z", ItemsAttribute(target));
}

TEST(PSPropertiesVector, ReadingSkipsItemsOfUnknownClasses)
{
    std::unique_ptr<CPSDOM> loaded(
        PSLoadFromXml("<CPSPropertiesVectorImpl m_lChoice=\"2\" "
                      "m_vsItemsName=\"v0000PROP_BOOL;A_Zv0001CNoSuchClass;A_Zv0002PROP_STRING;A_Z\">"
                      "<v0000PROP_BOOL sName=\"a\"/><v0001CNoSuchClass/><v0002PROP_STRING sName=\"c\"/>"
                      "<v0003PROP_BOOL sName=\"not listed\"/></CPSPropertiesVectorImpl>"));
    auto* vector = dynamic_cast<CPSPropertiesVectorImpl*>(loaded.get());
    ASSERT_NE(nullptr, vector);
    // The unknown class is skipped, and the last element is ignored because the list does not name
    // it.
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), ItemNames(*vector));
    // The saved choice 2 is not adjusted for the skipped item. Two items remain, so it reads as
    // none.
    EXPECT_EQ(-1, vector->GetChoice());
}

TEST(PSPropertiesVector, ReadingTakesOnlyKeysOfItsOwnForm)
{
    // Keys that an XPath selection would lead to the vector's own element or
    // the root, keys that are no element names, of another form or of an
    // unknown class: none reads anything, and the vector can still be saved.
    const char* keys[] = {
        "v|.| CPSPropertiesVectorImpl",
        "//*| CPSPropertiesVectorImpl",
        "v|.| PROP_BOOL",
        "v0 00PROP_BOOL",
        "V0000PROP_BOOL",
        "v000PROP_BOOL",
        "v0000",
        "v0000CNoSuchClass",
    };
    for (const std::string key : keys) {
        // A proper v0000PROP_BOOL child is present in each document, so a reader that bent a bad
        // key into a good one would return an item.
        const auto vector = PSLoadAs<CPSPropertiesVectorImpl>(
            "<CPSPropertiesVectorImpl m_lChoice=\"0\" m_vsItemsName=\"" + key +
            ";A_Z\"><v0000PROP_BOOL/><CPSPropertiesVectorImpl/></CPSPropertiesVectorImpl>");
        ASSERT_NE(nullptr, vector) << key;
        EXPECT_EQ(0, vector->GetCount()) << key;
        // The rejected keys are not written back, whereas the stored choice 0 is kept although no
        // item bears it out.
        EXPECT_EQ("<CPSPropertiesVectorImpl m_lChoice=\"0\" m_vsItemsName=\"\"/>", PSSaveToXml(vector.get())) << key;
    }
}

TEST(PSPropertiesVector, KeysListedWithoutAnItemAreDropped)
{
    // The second key has no element and the first stands twice.
    const auto vector = PSLoadAs<CPSPropertiesVectorImpl>(
        "<CPSPropertiesVectorImpl m_lChoice=\"0\" "
        "m_vsItemsName=\"v0000PROP_BOOL;A_Zv0001PROP_BOOL;A_Zv0000PROP_BOOL;A_Z\">"
        "<v0000PROP_BOOL sName=\"a\"/></CPSPropertiesVectorImpl>");
    ASSERT_NE(nullptr, vector);
    ASSERT_EQ(1, vector->GetCount());
    // The repeated key does not make a second item from the same element.
    EXPECT_EQ("v0000PROP_BOOL;A_Z", ItemsAttribute(*vector));

    // The key of the missing item is free for the next one.
    ASSERT_EQ(S_OK, vector->Add(NamedFlag("b")));
    // The new item gets v0001, which must not clash with a leftover of the dropped key.
    EXPECT_EQ("v0000PROP_BOOL;A_Zv0001PROP_BOOL;A_Z", ItemsAttribute(*vector));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), ItemNames(*vector));
}

TEST(PSPropertiesVector, KeysHaveARoomOfEightyCharacters)
{
    // A class whose name can have any length. It has no persisted members, so one empty map serves
    // for reading and writing.
    class LongName : public CPSDOM
    {
    public:
        explicit LongName(size_t length) : m_name(length, 'C') {}
        std::string GetClassName() const override { return m_name; }
        CPSPropertyMap& GetReadPropertyMap() override { return m_map; }
        CPSPropertyMap& GetWritePropertyMap() override { return m_map; }
        std::string m_name;
        CPSPropertyMap m_map;
    };
    CPSPropertiesVectorImpl vector;
    // Held by a unique_ptr because a refused item stays with the caller; the accepted one below is
    // handed over.
    auto tooLong = std::make_unique<LongName>(75);
    // The prefix "v0000" takes five characters. A name of 75 makes a key of 80 and is refused,
    // while 74 makes 79 and fits, so the longest usable key is one short of the room.
    EXPECT_EQ(HRESULT(0x8007007A), vector.Add(tooLong.get()));
    EXPECT_EQ(0, vector.GetCount());
    EXPECT_EQ(S_OK, vector.Add(new LongName(74)));
}
