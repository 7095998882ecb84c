/*
 * Checks that the two array classes can be copied, both from the plain MFC arrays and from their
 * own kind, and that MFC can create them from their class names.
 */
#include "KorArrays.h"

#include <gtest/gtest.h>

TEST(KorArrays, CopiesKeepEveryElementInOrder)
{
    CStringArray source;
    source.Add("one");
    source.Add("two");
    source.Add("three");
    CStringArrayEx copy(source);
    ASSERT_EQ(3, copy.GetSize());
    EXPECT_STREQ("one", copy[0]);
    EXPECT_STREQ("two", copy[1]);
    EXPECT_STREQ("three", copy[2]);

    CStringArrayEx second(copy);
    // Changing the source after the copy shows that the two arrays share no elements.
    copy.SetAt(0, "changed");
    EXPECT_STREQ("one", second[0]);

    CDWordArray numbers;
    numbers.Add(7);
    numbers.Add(0xFFFFFFFF);
    CDWordArrayEx numbersCopy(numbers);
    CDWordArrayEx assigned;
    assigned = numbersCopy;
    ASSERT_EQ(2, assigned.GetSize());
    EXPECT_EQ(7u, assigned[0]);
    EXPECT_EQ(0xFFFFFFFFu, assigned[1]);
}

TEST(KorArrays, ClassesAreCreatedByName)
{
    for (const char* name : {"CStringArrayEx", "CDWordArrayEx"}) {
        // CreateObject returns null for a class name it cannot find, and the caller owns the
        // object it gets.
        CObject* object = CRuntimeClass::CreateObject(name);
        ASSERT_NE(nullptr, object) << name;
        EXPECT_STREQ(name, object->GetRuntimeClass()->m_lpszClassName);
        delete object;
    }
    CObject* strings = CRuntimeClass::CreateObject("CStringArrayEx");
    EXPECT_TRUE(strings->IsKindOf(RUNTIME_CLASS(CStringArray)));
    delete strings;
}
