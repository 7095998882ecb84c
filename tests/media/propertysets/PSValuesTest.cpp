/*
 * Checks the single-value properties: their initial state, the results of their setters, their
 * flags, copying, and the notification of handlers and dependents. Setters answer with an HRESULT
 * that tells more than success: S_OK for a value that passed a check, S_FALSE for one stored
 * without a check, E_INVALIDARG for one refused. A counting handler attached through pOnChange
 * shows which calls notify. Writing the public fields directly skips both the check and the
 * notification, and the tests use that to set up a state.
 */
#include "PSTestClasses.h"

#include <gtest/gtest.h>

TEST(PSValues, InitialStateAndAnswers)
{
    // A number starts hidden and locked, whereas a boolean or a text starts visible and
    // changeable.
    CPSTemplProp<int> number;
    EXPECT_EQ(S_FALSE, number.IsVisible());
    EXPECT_EQ(S_FALSE, number.IsChangeable());
    EXPECT_EQ(0, number.value);
    EXPECT_EQ(PS_KIND_VALUE, number.GetPropertyKind());
    EXPECT_EQ(0, number.GetValueType());
    EXPECT_EQ(&number, static_cast<CPSDOM&>(number).GetDependencies());
    EXPECT_EQ(nullptr, number.GetStaticList());
    EXPECT_EQ(nullptr, number.GetPropertiesVector());

    PROP_BOOL flag;
    EXPECT_EQ(S_OK, flag.IsVisible());
    EXPECT_EQ(S_OK, flag.IsChangeable());
    EXPECT_TRUE(flag.value);
    EXPECT_TRUE(flag.defValue);
    EXPECT_EQ(3, flag.GetValueType());
    // The third argument replaces the value type, which was 3 before.
    flag.SetValues(false, false, 5);
    EXPECT_EQ(5, flag.GetValueType());

    PROP_STRING text;
    EXPECT_EQ(S_OK, text.IsVisible());
    EXPECT_TRUE(text.bCanNullLength);
    EXPECT_EQ(1, text.GetValueType());

    PROP_ENUM_ENTRY entry;
    EXPECT_EQ(S_FALSE, entry.IsVisible());
    EXPECT_EQ(PS_KIND_ENUM_ENTRY, entry.GetPropertyKind());
    EXPECT_EQ(1, entry.GetValueType());

    // The name of a templated value ends in the C++ spelling of its type, including the blank in
    // "unsigned long".
    const struct
    {
        CPSDOM* object;
        const char* name;
    } names[] = {
        {new CPSTemplProp<long>, "CSampleProperty_long"},
        {new CPSTemplProp<int>, "CSampleProperty_int"},
        {new CPSTemplProp<unsigned long>, "CSampleProperty_unsigned long"},
        {new CPSTemplProp<double>, "CSampleProperty_double"},
        {new CPSTemplProp<__int64>, "CSampleProperty___int64"},
        {new PROP_BOOL, "PROP_BOOL"},
        {new PROP_STRING, "PROP_STRING"},
        {new PROP_WSTRING, "PROP_WSTRING"},
        {new PROP_ENUM_ENTRY, "PROP_ENUM_ENTRY"},
    };
    for (const auto& n : names) {
        EXPECT_EQ(n.name, n.object->GetClassName());
        // The objects belong to this loop and are deleted through CPSDOM, which depends on a
        // virtual destructor there.
        delete n.object;
    }
}

TEST(PSValues, NumbersAreCheckedAgainstTheirRange)
{
    CPSTemplProp<int> number;
    CPSTestChangeCounter handler;
    number.pOnChange = &handler;

    // Without a range (minimum 0 equals maximum 0) anything goes.
    EXPECT_EQ(S_FALSE, number.SetValue(-5000));
    EXPECT_EQ(-5000, number.GetValue());

    // Both limits belong to the range: 8 and 320 are accepted, 7 and 321 refused.
    number.minValue = 8;
    number.maxValue = 320;
    const struct
    {
        int value;
        HRESULT result;
    } cases[] = {{8, S_OK}, {320, S_OK}, {7, E_INVALIDARG}, {321, E_INVALIDARG}};
    for (const auto& c : cases) {
        // Each case starts from 100, so a refused value can be seen to leave the old number in
        // place.
        number.value = 100;
        EXPECT_EQ(c.result, number.SetValue(c.value)) << c.value;
        EXPECT_EQ(c.result == S_OK ? c.value : 100, number.GetValue());
    }
    // The three notifications are for -5000, 8 and 320; the refused numbers caused none.
    EXPECT_EQ(3, handler.count);

    // The same number again is stored and notified again.
    EXPECT_EQ(S_OK, number.SetValue(320));
    EXPECT_EQ(4, handler.count);
    EXPECT_EQ(&number, handler.last);

    CPSTemplProp<double> rate;
    rate.minValue = 1.5;
    rate.maxValue = 60.0;
    EXPECT_EQ(E_INVALIDARG, rate.SetValue(1.49));
    EXPECT_EQ(S_OK, rate.SetValue(29.97));
}

TEST(PSValues, BooleansAndTextsNotifyOnlyChanges)
{
    CPSTestChangeCounter handler;
    PROP_BOOL flag;
    flag.pOnChange = &handler;
    // A boolean starts as true, so setting true is no change and the handler stays silent.
    EXPECT_EQ(S_FALSE, flag.SetValue(true));
    EXPECT_EQ(0, handler.count);
    EXPECT_EQ(S_FALSE, flag.SetValue(false));
    EXPECT_EQ(S_FALSE, flag.SetValue(false));
    // The second false was no change either, which leaves one notification.
    EXPECT_EQ(1, handler.count);
    EXPECT_FALSE(flag.GetValue());

    PROP_STRING text;
    text.pOnChange = &handler;
    EXPECT_EQ(S_FALSE, text.SetValue("abc"));
    EXPECT_EQ(S_FALSE, text.SetValue("abc"));
    EXPECT_EQ(S_FALSE, text.SetValue(""));
    // The handler is shared with the boolean above and had counted 1. "abc" and the empty text add
    // one each, the repeated "abc" none.
    EXPECT_EQ(3, handler.count);
    // Once empty text is forbidden there is something to check, so the answer for an accepted text
    // changes from S_FALSE to S_OK.
    text.bCanNullLength = false;
    EXPECT_EQ(S_OK, text.SetValue("name"));
    EXPECT_EQ(E_INVALIDARG, text.SetValue(""));
    EXPECT_EQ("name", text.GetValue());
    // "name" raised the count to 4, and the refused empty text neither changed the value nor
    // notified.
    EXPECT_EQ(4, handler.count);

    PROP_WSTRING wide;
    wide.bCanNullLength = false;
    EXPECT_EQ(E_INVALIDARG, wide.SetValue(L""));
    EXPECT_EQ(S_OK, wide.SetValue(L"x"));
    EXPECT_EQ(L"x", wide.value);
}

TEST(PSValues, FlagsAreStoredAsHResults)
{
    CPSTemplProp<int> number;
    // S_OK from the setter means that the flag was stored, but from IsVisible it means yes and
    // S_FALSE no. SUCCEEDED is true for both, so callers have to compare with S_OK.
    EXPECT_EQ(S_OK, number.SetVisible(true));
    EXPECT_EQ(S_OK, number.IsVisible());
    number.SetVisible(false);
    EXPECT_EQ(S_FALSE, number.IsVisible());
    number.SetChangeable(true);
    EXPECT_EQ(S_OK, number.IsChangeable());

    // Texts cannot be hidden or locked this way.
    PROP_STRING text;
    EXPECT_EQ(S_FALSE, text.SetVisible(false));
    EXPECT_EQ(S_FALSE, text.SetChangeable(false));
    EXPECT_EQ(S_OK, text.IsVisible());
    EXPECT_EQ(S_OK, text.IsChangeable());

    // Entries can be shown but are never changeable.
    PROP_ENUM_ENTRY entry;
    EXPECT_EQ(S_OK, entry.SetVisible(true));
    EXPECT_EQ(S_OK, entry.IsVisible());
    EXPECT_EQ(S_FALSE, entry.SetChangeable(true));
    EXPECT_EQ(S_FALSE, entry.IsChangeable());
}

TEST(PSValues, CopiesTakeValuesButNotHandlers)
{
    CPSTestChangeCounter handler;
    CPSTemplProp<double> source;
    // The two final arguments are visible and changeable. A number starts hidden, so S_OK in the
    // copy must have come from the source.
    PSSetPropertyInfo(source, "Frame rate", 25, "Frames per second", 26, S_OK, S_FALSE);
    source.value = 25.0;
    source.defValue = 30.0;
    source.minValue = 1.0;
    source.maxValue = 60.0;
    source.step = 0.5;
    source.pOnChange = &handler;

    CPSTemplProp<double> copy;
    CPSTestChangeCounter own;
    // The target has its handler before the assignment, which would expose a copy that overwrote
    // the pointer.
    copy.pOnChange = &own;
    copy = source;
    EXPECT_EQ("Frame rate", copy.GetName());
    EXPECT_EQ(25u, copy.GetNameSID());
    EXPECT_EQ("Frames per second", copy.GetDescription());
    EXPECT_EQ(26u, copy.GetDescrSID());
    EXPECT_EQ(S_OK, copy.hrVisible);
    EXPECT_EQ(S_FALSE, copy.hrChangeable);
    EXPECT_EQ(25.0, copy.value);
    EXPECT_EQ(30.0, copy.defValue);
    EXPECT_EQ(0.5, copy.step);
    EXPECT_EQ(&own, copy.pOnChange);
    // Neither handler was called, so an assignment doesn't count as a change.
    EXPECT_EQ(0, handler.count + own.count);

    PROP_ENUM_ENTRY entry(PSEnumEntryInit{"ASF", 25808, "Sets container to ASF", 25809, S_FALSE, 9});
    PROP_ENUM_ENTRY entryCopy;
    entryCopy = entry;
    EXPECT_EQ("ASF", entryCopy.sName);
    EXPECT_EQ(25809u, entryCopy.dwDescrSID);
    EXPECT_EQ(9, entryCopy.lValue);
    EXPECT_EQ(S_FALSE, entryCopy.hrVisible);
}

TEST(PSDependencies, HandlersAndDependents)
{
    CPSTemplProp<int> value;
    // Without a handler the answer is S_FALSE, which is not a failure.
    EXPECT_EQ(S_FALSE, value.OnChanged(&value));
    EXPECT_EQ(S_FALSE, value.OnSelfChanged());

    CPSTestChangeCounter handler;
    value.pOnChange = &handler;
    // A null object is refused even though a handler is attached.
    EXPECT_EQ(E_POINTER, value.OnChanged(nullptr));
    EXPECT_EQ(S_OK, value.OnSelfChanged());
    EXPECT_EQ(&value, handler.last);

    // An entry does not notify itself.
    PROP_ENUM_ENTRY entry;
    entry.pOnChange = &handler;
    EXPECT_EQ(S_FALSE, entry.OnSelfChanged());
    // The one call came from the number's OnSelfChanged; the null object and the entry never
    // reached the handler.
    EXPECT_EQ(1, handler.count);

    PROP_BOOL dependent;
    // Adding marks the dependent as no longer independent and leaves the flag of the object it
    // depends on alone. The list keeps the address of the dependent, not a copy.
    EXPECT_EQ(S_OK, value.AddDependent(&dependent));
    EXPECT_FALSE(dependent.bIndependent);
    EXPECT_TRUE(value.bIndependent);
    ASSERT_EQ(1u, value.vDependents.size());
    EXPECT_EQ(&dependent, value.vDependents[0]);

    CKOBPSPicture picture;
    CPSPropertiesVectorImpl vector;
    EXPECT_EQ(E_INVALIDARG, value.AddDependent(&picture));
    EXPECT_EQ(E_INVALIDARG, value.AddDependent(&vector));
    EXPECT_EQ(E_POINTER, value.AddDependent(nullptr));
    // The refused picture, vector and null pointer left no trace in the list.
    EXPECT_EQ(1u, value.vDependents.size());
}
