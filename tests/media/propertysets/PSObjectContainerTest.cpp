/*
 * Checks a container that holds one object of any registered class together with that object's
 * class name. CloneInto stores a copy and replaces what was held; saving writes the name as an
 * attribute and the object as a child element, and loading uses both to make the object again.
 * Name and object can part ways: after a failed clone or an unknown class the name stays while
 * nothing is held.
 */
#include "PSTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

TEST(PSObjectContainer, AnEmptyContainerWritesOnlyItsTypeName)
{
    CKOBPSObjectContainer container;
    EXPECT_EQ(PS_KIND_OBJECT, container.GetPropertyKind());
    const std::string text = PSSaveToXml(&container);
    EXPECT_EQ("<CKOBPSObjectContainer AATypeName=\"\"/>", text);
    std::unique_ptr<CPSDOM> loaded(PSLoadFromXml(text));
    auto* read = dynamic_cast<CKOBPSObjectContainer*>(loaded.get());
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(nullptr, read->GetHeldObject());
    EXPECT_EQ("", read->GetTypeName());
}

TEST(PSObjectContainer, HoldsACopyNamedByItsClass)
{
    CPSTemplProp<int> value;
    value.value = 3;
    CKOBPSObjectContainer container;
    ASSERT_EQ(S_OK, container.CloneInto(&value));
    // Changed after the cloning, so a container that kept a pointer to the original would show 4
    // instead of 3.
    value.value = 4;
    auto* held = dynamic_cast<CPSTemplProp<int>*>(container.GetHeldObject());
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(3, held->value);
    EXPECT_EQ("CSampleProperty_int", container.GetTypeName());
    const std::string text = PSSaveToXml(&container);
    // Position 0 means that the text begins with this: the type name equals the tag of the child
    // that follows.
    EXPECT_EQ(0u, text.find("<CKOBPSObjectContainer AATypeName=\"CSampleProperty_int\"><CSampleProperty_int "));

    // Another object replaces the first, and the old entry goes with it.
    PROP_STRING other;
    other.value = "text";
    ASSERT_EQ(S_OK, container.CloneInto(&other));
    const std::string replaced = PSSaveToXml(&container);
    EXPECT_EQ(std::string::npos, replaced.find("CSampleProperty_int"));
    EXPECT_NE(std::string::npos, replaced.find("<PROP_STRING "));

    std::unique_ptr<CPSDOM> loaded(PSLoadFromXml(replaced));
    auto* read = dynamic_cast<CKOBPSObjectContainer*>(loaded.get());
    ASSERT_NE(nullptr, read);
    auto* readString = dynamic_cast<PROP_STRING*>(read->GetHeldObject());
    ASSERT_NE(nullptr, readString);
    EXPECT_EQ("text", readString->value);
    EXPECT_EQ(replaced, PSSaveToXml(read));
}

TEST(PSObjectContainer, FailedClonesLeaveItEmptyWithTheTypeName)
{
    CKOBPSObjectContainer container;
    CPSTestUnregistered unregistered;
    // The type name is taken over even though the clone fails, so it tells which class could not
    // be held.
    EXPECT_EQ(E_INVALIDARG, container.CloneInto(&unregistered));
    EXPECT_EQ(nullptr, container.GetHeldObject());
    EXPECT_EQ("CPSTestUnregistered", container.GetTypeName());
    EXPECT_EQ(E_POINTER, container.CloneInto(nullptr));

    // Clear on an empty container keeps the type name.
    container.Clear();
    EXPECT_EQ("CPSTestUnregistered", container.GetTypeName());
    EXPECT_EQ("<CKOBPSObjectContainer AATypeName=\"CPSTestUnregistered\"/>", PSSaveToXml(&container));
}

TEST(PSObjectContainer, ClearAndCopyFrom)
{
    PROP_BOOL flag;
    flag.value = false;
    CKOBPSObjectContainer source;
    source.CloneInto(&flag);

    CKOBPSObjectContainer copy;
    copy.CopyFrom(source);
    ASSERT_NE(nullptr, copy.GetHeldObject());
    // Each container has its own object; a shared pointer would be released twice.
    EXPECT_NE(source.GetHeldObject(), copy.GetHeldObject());
    EXPECT_FALSE(dynamic_cast<PROP_BOOL*>(copy.GetHeldObject())->value);
    // Copying onto itself must keep the object, so the old content may not be dropped before the
    // source is looked at.
    copy.CopyFrom(copy);
    EXPECT_NE(nullptr, copy.GetHeldObject());

    copy.Clear();
    EXPECT_EQ(nullptr, copy.GetHeldObject());
    // Clearing a container that holds something erases the name too, unlike clearing one that is
    // already empty.
    EXPECT_EQ("", copy.GetTypeName());
    EXPECT_EQ("<CKOBPSObjectContainer AATypeName=\"\"/>", PSSaveToXml(&copy));

    CKOBPSObjectContainer empty;
    // Copying from an empty container drops the object held so far.
    source.CopyFrom(empty);
    EXPECT_EQ(nullptr, source.GetHeldObject());
}

TEST(PSObjectContainer, AnUnknownClassIsReadAsNothing)
{
    std::unique_ptr<CPSDOM> loaded(
        PSLoadFromXml("<CKOBPSObjectContainer AATypeName=\"CNoSuchClass\"><CNoSuchClass/></CKOBPSObjectContainer>"));
    auto* container = dynamic_cast<CKOBPSObjectContainer*>(loaded.get());
    ASSERT_NE(nullptr, container);
    // The container itself still loads. The name is kept, so the missing class can be reported.
    EXPECT_EQ(nullptr, container->GetHeldObject());
    EXPECT_EQ("CNoSuchClass", container->GetTypeName());
}
