/*
 * Drives static lists in two forms: a plain list that offers its members but refuses a choice, and
 * CPSTestChoice, which keeps a chosen index and notifies a handler. Items are found by name and
 * occurrence, by class name or by entry value, and the tests follow what such a search then does
 * to the choice or to the flags of the items. The last test sends a choice through XML and back.
 */
#include "PSTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A fixed list of its own three members without a choice of its own.
class Options : public CPSStaticListBaseImpl
{
public:
    Options()
    {
        // Two items share a name and two share a class, so a search has to use the occurrence
        // number to reach the third.
        first.sName = "twin";
        second.sName = "other";
        third.sName = "twin";
        // The list stores addresses of this object's own members. FillItemList appends, so a
        // second call would list the members twice.
        FillItemList();
    }
    void FillItemList() override
    {
        m_vItemList.push_back(&first);
        m_vItemList.push_back(&second);
        m_vItemList.push_back(&third);
    }
    PROP_BOOL first;
    PROP_STRING second;
    PROP_BOOL third;
};

}  // namespace

TEST(PSStaticList, APlainListOffersItsMembers)
{
    Options options;
    EXPECT_EQ(3, options.GetCount());
    EXPECT_EQ(&options.second, options.GetItem(1));
    EXPECT_EQ(nullptr, options.GetItem(3));
    EXPECT_EQ(nullptr, options.GetItem(-1));
    EXPECT_EQ(0, options.GetDefaultIndex());
    EXPECT_EQ(0, options.GetChoice());
    EXPECT_EQ(E_NOTIMPL, options.SetChoice(1));
    // A name that is found ends in the same E_NOTIMPL as SetChoice, an unknown name gives E_FAIL,
    // and a null name counts as success.
    EXPECT_EQ(E_NOTIMPL, options.SelectItem("other", 0, 1));
    EXPECT_EQ(E_FAIL, options.SelectItem("none", 0, 1));
    EXPECT_EQ(S_OK, options.SelectItem(nullptr, 0, 1));

    // Occurrences count from 0. Mode 1 compares sName and mode 0 the class name, so occurrence 1
    // is the third member both times and there is no occurrence 2.
    EXPECT_EQ(&options.third, options.FindItem("twin", 1, 1));
    EXPECT_EQ(&options.third, options.FindItem("PROP_BOOL", 1, 0));
    EXPECT_EQ(nullptr, options.FindItem("PROP_BOOL", 2, 0));

    // The flag goes to all items of the class, not just to the first match.
    EXPECT_EQ(S_OK, options.SetItemChangeable("PROP_BOOL", false, 0));
    EXPECT_EQ(S_FALSE, options.first.IsChangeable());
    EXPECT_EQ(S_FALSE, options.third.IsChangeable());
    // A text answers S_FALSE to SetVisible, and mode 1 passes that on.
    EXPECT_EQ(S_FALSE, options.SetItemVisible("other", false, 1));
    EXPECT_EQ(E_POINTER, options.SetItemVisible(nullptr, false, 1));
}

TEST(PSStaticList, AChoiceSelectsByOccurrenceAndNotifiesChanges)
{
    CPSTestChoice choice;
    CPSTestChangeCounter handler;
    choice.pOnChange = &handler;
    // Entries 1 and 2 now share a name, so occurrence 1 of "Middle" is index 2.
    choice.eeHigh.sName = "Middle";

    EXPECT_EQ(S_OK, choice.SelectItem("Middle", 1, 1));
    EXPECT_EQ(2, choice.GetChoice());
    EXPECT_EQ(1, handler.count);
    EXPECT_EQ(&choice, handler.last);
    // Choosing the current index succeeds without a second notification.
    EXPECT_EQ(S_OK, choice.SetChoice(2));
    EXPECT_EQ(1, handler.count);
    EXPECT_EQ(E_FAIL, choice.SetChoice(3));
}

TEST(PSStaticList, EnumeratorListsWorkByValue)
{
    CPSTestChoice choice;
    BOOL usedDefault = TRUE;
    // The constructor chose index 1, whose value is 20. The flag starts as TRUE to show that the
    // call clears it.
    EXPECT_EQ(20, choice.GetSelectedValue(&usedDefault));
    EXPECT_FALSE(usedDefault);

    EXPECT_EQ(S_OK, choice.SelectValue(30));
    EXPECT_EQ(2u, choice.dwUserChoice);
    EXPECT_EQ(30, choice.GetSelectedValue(nullptr));
    // No entry has the value 25, so the call fails and the earlier choice of index 2 stays.
    EXPECT_EQ(E_FAIL, choice.SelectValue(25));
    EXPECT_EQ(2u, choice.dwUserChoice);

    EXPECT_EQ(&choice.eeLow, choice.FindEntryByValue(10));
    EXPECT_EQ(nullptr, choice.FindEntryByValue(11));
    EXPECT_EQ(S_OK, choice.SetValueVisible(30, true));
    EXPECT_EQ(S_OK, choice.eeHigh.IsVisible());
    EXPECT_EQ(E_FAIL, choice.SetValueVisible(99, false));
    EXPECT_EQ(S_OK, choice.eeLow.IsVisible());
    EXPECT_EQ(S_OK, choice.eeMiddle.IsVisible());

    // A choice beyond the entries falls back to the default entry.
    choice.dwUserChoice = 7;
    EXPECT_EQ(20, choice.GetSelectedValue(&usedDefault));
    EXPECT_TRUE(usedDefault);
    choice.dwDefPropIndex = 9;
    // With choice 7 and default 9 both beyond the three entries, the result is a marker value and
    // the flag receives E_FAIL. That is nonzero too, so a plain truth test can't tell it from
    // TRUE.
    EXPECT_EQ(static_cast<long>(0x80000001), choice.GetSelectedValue(&usedDefault));
    EXPECT_EQ(E_FAIL, usedDefault);
}

TEST(PSStaticList, AChoiceTravelsWithItsEntries)
{
    CPSTestChoice choice;
    choice.SelectValue(10);
    choice.eeMiddle.SetVisible(false);
    std::unique_ptr<CPSDOM> loaded(PSLoadFromXml(PSSaveToXml(&choice)));
    auto* read = dynamic_cast<CPSTestChoice*>(loaded.get());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0u, read->dwUserChoice);
    EXPECT_EQ(10, read->GetSelectedValue(nullptr));
    EXPECT_EQ(S_FALSE, read->eeMiddle.IsVisible());
    EXPECT_EQ("High level", read->eeHigh.GetDescription());
    // The cast makes the call go through the base class. The comparison converts "read" to the
    // list base, whose address within the object can differ.
    EXPECT_EQ(read, static_cast<CPSDOM*>(read)->GetStaticList());
}
