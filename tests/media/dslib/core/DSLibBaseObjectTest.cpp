/*
 * Checks the identity, reference count and outer unknown of CDSLibBaseObject. The count never
 * deletes the object, so the tests can keep it on the stack or must delete it themselves.
 */
#include "DSLibBaseObject.h"

#include <gtest/gtest.h>

namespace {

// Counts its deletions, so that a release can be seen not to delete it.
class CountedObject : public CDSLibBaseObject
{
public:
    explicit CountedObject(int& deletions, IUnknown* outer = nullptr) : CDSLibBaseObject(outer), m_deletions(deletions)
    {
    }
    ~CountedObject() override { ++m_deletions; }

private:
    // Refers to the test's own variable, because the number is read after the object is gone.
    int& m_deletions;
};

}  // namespace

TEST(DSLibBaseObject, HandsOutItselfForIUnknownAndCounts)
{
    int deletions = 0;
    CountedObject object(deletions);
    EXPECT_STREQ("????", object.GetObjectName());
    void* unknown = nullptr;
    ASSERT_EQ(S_OK, object.NonDelegatingQueryInterface(IID_IUnknown, &unknown));
    // The pointer handed out as IUnknown is the non-delegating interface, and without an outer
    // object GetOwner returns the same one.
    EXPECT_EQ(static_cast<INonDelegatingUnknown*>(&object), unknown);
    EXPECT_EQ(2u, object.NonDelegatingAddRef());
    EXPECT_EQ(object.GetOwner(), static_cast<IUnknown*>(unknown));
}

TEST(DSLibBaseObject, ReleasesNeverFreeIt)
{
    int deletions = 0;
    auto* object = new CountedObject(deletions);
    for (int i = 0; i < 3; ++i)
        object->NonDelegatingAddRef();
    // Three references meet five releases: the count goes 3, 2, 1, 0 and stays there, while the
    // returned value never drops below 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_GE(object->NonDelegatingRelease(), 1u);
    EXPECT_EQ(0, deletions);
    EXPECT_EQ(1u, object->NonDelegatingAddRef()) << "the count does not go below 0";
    delete object;
    EXPECT_EQ(1, deletions);
}

TEST(DSLibBaseObject, AnswersNoOtherInterface)
{
    int deletions = 0;
    CountedObject object(deletions);
    // Starts non-null to show that a failed query clears it.
    void* out = reinterpret_cast<void*>(1);
    EXPECT_EQ(E_NOINTERFACE, object.NonDelegatingQueryInterface(IID_IPersist, &out));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(E_POINTER, object.NonDelegatingQueryInterface(IID_IUnknown, nullptr));
}

TEST(DSLibBaseObject, ForwardsToTheOuterUnknownItIsGiven)
{
    int outerDeletions = 0, innerDeletions = 0;
    CountedObject outer(outerDeletions);
    CountedObject inner(innerDeletions, AsIdentityUnknown(&outer));
    EXPECT_EQ(AsIdentityUnknown(&outer), inner.GetOwner());
}
