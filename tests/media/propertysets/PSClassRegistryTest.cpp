/*
 * Checks that property objects can be made from a class name and cloned through their persisted
 * form. A clone therefore needs a class name that can serve as an XML tag and a factory registered
 * under it. The registry is shared by the whole test program and filled before the first test, so
 * a test that changed an entry would affect later ones. Created objects and clones belong to the
 * caller, who deletes them.
 */
#include "PSClassRegistry.h"
#include "PSTestClasses.h"
#include "PSXml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

TEST(PSClassRegistry, FrameworkClassesAreCreatedByTheirExactName)
{
    for (const char* name :
         {"CKOBPSObjectContainer", "CKOBPSPicture", "CPSPropertiesVectorImpl", "CSampleProperty_long",
          "CSampleProperty_int", "CSampleProperty_unsigned long", "CSampleProperty_double", "CSampleProperty___int64",
          "PROP_STRING", "PROP_WSTRING", "PROP_BOOL", "PROP_ENUM_ENTRY"}) {
        std::unique_ptr<CPSDOM> object(PSCreateObject(name));
        ASSERT_NE(nullptr, object) << name;
        EXPECT_EQ(name, object->GetClassName());
    }
    // The lookup is exact: another case, a trailing blank or an empty name finds nothing.
    EXPECT_EQ(nullptr, PSCreateObject("prop_bool"));
    EXPECT_EQ(nullptr, PSCreateObject("PROP_BOOL "));
    EXPECT_EQ(nullptr, PSCreateObject(""));
}

TEST(PSClassRegistry, TheFirstFactoryOfANameStays)
{
    // If the second registration won, this name would now create a PROP_STRING, here and in every
    // later test.
    PSRegisterClass("PROP_BOOL", &PSCreateInstance<PROP_STRING>);
    std::unique_ptr<CPSDOM> object(PSCreateObject("PROP_BOOL"));
    EXPECT_NE(nullptr, dynamic_cast<PROP_BOOL*>(object.get()));
    PSRegisterFrameworkClasses();
}

TEST(PSClassRegistry, ACloneCarriesThePersistedMembersOnly)
{
    PROP_BOOL source;
    source.sName = "Direct stream";
    source.value = false;
    source.lType = 7;
    CPSTestChangeCounter handler;
    // The handler is not persisted, so the clone comes without one and reports to nobody until a
    // handler is attached.
    source.pOnChange = &handler;

    CPSDOM* out = nullptr;
    ASSERT_EQ(S_OK, PSCloneObject(&out, &source));
    std::unique_ptr<CPSDOM> clone(out);
    PROP_BOOL* copy = dynamic_cast<PROP_BOOL*>(clone.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(&source, copy);
    EXPECT_EQ("Direct stream", copy->sName);
    EXPECT_FALSE(copy->value);
    EXPECT_EQ(7, copy->lType);
    EXPECT_EQ(nullptr, copy->pOnChange);
}

TEST(PSClassRegistry, ClonesThatCannotBeMade)
{
    // Starts as a non-null value, so the checks below prove that a failed clone resets it to null.
    CPSDOM* out = reinterpret_cast<CPSDOM*>(1);
    CPSTemplProp<int> value;
    EXPECT_EQ(E_POINTER, PSCloneObject(nullptr, &value));
    EXPECT_EQ(E_POINTER, PSCloneObject(&out, nullptr));

    // A blank in the class name cannot be a tag.
    CPSTemplProp<unsigned long> unsignedValue;
    EXPECT_EQ(E_INVALIDARG, PSCloneObject(&out, &unsignedValue));
    EXPECT_EQ(nullptr, out);

    CPSTestUnregistered unregistered;
    // Saving needs no factory but reading does, so this object can be written and still not
    // cloned.
    EXPECT_EQ("<CPSTestUnregistered lValue=\"0\"/>", PSSaveToXml(&unregistered));
    EXPECT_EQ(E_INVALIDARG, PSCloneObject(&out, &unregistered));
    EXPECT_EQ(nullptr, out);
}

TEST(PSClassRegistry, ClonesAreMadeOnSeveralThreadsAtOnce)
{
    CPSPropertiesVectorImpl source;
    for (int i = 0; i < 5; ++i) {
        auto* container = new CKOBPSObjectContainer;
        CPSTestChoice choice;
        choice.SelectValue(30);
        container->CloneInto(&choice);
        source.Add(container);
    }
    const std::string expected = PSSaveToXml(&source);

    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            // COM is initialised per thread, so each worker must do it before its first clone and
            // undo it after its last.
            CoInitializeEx(nullptr, COINIT_MULTITHREADED);
            for (int i = 0; i < 10; ++i) {
                CPSDOM* out = nullptr;
                // The four threads share the source without a lock, which holds as long as cloning
                // and saving do not change it. Four threads with ten clones each give the 40
                // expected below.
                if (SUCCEEDED(PSCloneObject(&out, &source)) && PSSaveToXml(out) == expected)
                    ++good;
                delete out;
            }
            CoUninitialize();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(40, good.load());
}
