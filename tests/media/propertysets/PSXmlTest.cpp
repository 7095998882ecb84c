/*
 * Saves property objects as XML text, loads them back and clones them, then compares members and
 * text. Clone wraps PSCloneObject for the two clone tests; the others use PSSaveToXml,
 * PSLoadFromXml and PSLoadAs, or drive CPSDOMXML directly where an exception is expected. A child
 * element is named after its member, after its key in a vector's m_vsItemsName, or after the class
 * of the object a container holds, and that name decides what a reader finds. Gaps inside an
 * object are tolerated, while a text whose root cannot be made or that nests too deeply loads as
 * null.
 */
#include "PSCOMException.h"
#include "PSDOMXML.h"
#include "PSTestClasses.h"
#include "PSTestXml.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The unique_ptr owns what PSCloneObject hands out before its type is looked at. Only a clone that
// really is a Class is released into the result; one of another class is destroyed with object and
// the caller gets null.
template <class Class>
std::unique_ptr<Class> Clone(Class& source)
{
    CPSDOM* out = nullptr;
    // EXPECT_EQ lets the function run on after a failure. If out is still null then, the cast
    // gives null too and so does the function.
    EXPECT_EQ(S_OK, PSCloneObject(&out, &source));
    std::unique_ptr<CPSDOM> object(out);
    Class* clone = dynamic_cast<Class*>(object.get());
    if (clone)
        object.release();
    return std::unique_ptr<Class>(clone);
}

const GUID kGuid = {0x4444BBA8, 0x4D61, 0x492B, {0xB6, 0x50, 0xEE, 0x19, 0xB5, 0xE6, 0x98, 0x11}};

}  // namespace

TEST(PSXml, TheWorkedExampleOfAVector)
{
    CPSPropertiesVectorImpl vector;
    // Items for Add are made with new and not deleted by the test, whereas CloneInto below is
    // given the address of a local.
    auto* flag = new PROP_BOOL;
    flag->sName = "Example";
    flag->value = false;
    ASSERT_EQ(S_OK, vector.Add(flag));

    CPSTemplProp<int> level;
    PSSetPropertyInfo(level, "Level", 0, "", 0, S_OK, S_OK);
    level.value = 7;
    level.defValue = 5;
    level.minValue = 1;
    level.maxValue = 10;
    level.step = 1;
    auto* container = new CKOBPSObjectContainer;
    ASSERT_EQ(S_OK, container->CloneInto(&level));
    ASSERT_EQ(S_OK, vector.Add(container));
    ASSERT_EQ(S_OK, vector.SetChoice(0));

    // Attributes stand in alphabetical order, and both defaults and set values are written: the
    // flag's defValue is 1 though its value is 0. An item's key is "v", its index in four digits
    // and its class name, so item 1 is v0001CKOBPSObjectContainer; in m_vsItemsName each key is
    // followed by ";A_Z", and the item's element has the key as its tag. The container's
    // AATypeName repeats the tag of its child, which is the class name of the held object.
    const std::string expected =
        "<CPSPropertiesVectorImpl m_lChoice=\"0\" m_vsItemsName=\"v0000PROP_BOOL;A_Zv0001CKOBPSObjectContainer;A_Z\">"
        "<v0000PROP_BOOL defValue=\"1\" dwDescrSID=\"0\" dwNameSID=\"0\" hrChangeable=\"0\" hrVisible=\"0\" "
        "lType=\"3\" sDescr=\"\" sName=\"Example\" value=\"0\"/>"
        "<v0001CKOBPSObjectContainer AATypeName=\"CSampleProperty_int\">"
        "<CSampleProperty_int defValue=\"5\" dwDescrSID=\"0\" dwNameSID=\"0\" hrChangeable=\"0\" hrVisible=\"0\" "
        "maxValue=\"10\" minValue=\"1\" sDescr=\"\" sName=\"Level\" step=\"1\" value=\"7\"/>"
        "</v0001CKOBPSObjectContainer></CPSPropertiesVectorImpl>";
    const std::string text = PSSaveToXml(&vector);
    EXPECT_EQ(expected, text);

    auto loaded = PSLoadAs<CPSPropertiesVectorImpl>(text);
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(0, loaded->GetChoice());
    ASSERT_EQ(2, loaded->GetCount());
    auto* loadedFlag = dynamic_cast<PROP_BOOL*>(loaded->GetItem(0));
    ASSERT_NE(nullptr, loadedFlag);
    EXPECT_EQ("Example", loadedFlag->sName);
    EXPECT_FALSE(loadedFlag->value);
    auto* loadedContainer = dynamic_cast<CKOBPSObjectContainer*>(loaded->GetItem(1));
    ASSERT_NE(nullptr, loadedContainer);
    auto* loadedLevel = dynamic_cast<CPSTemplProp<int>*>(loadedContainer->GetHeldObject());
    ASSERT_NE(nullptr, loadedLevel);
    EXPECT_EQ(7, loadedLevel->value);
    EXPECT_EQ(10, loadedLevel->maxValue);
    // Saving the loaded object again also covers the members that were not compared one by one,
    // such as minValue, step and the SIDs.
    EXPECT_EQ(expected, PSSaveToXml(loaded.get()));
}

// Gives the members values that a careless conversion would damage, clones the object and compares
// member by member, then compares the whole text.
TEST(PSXml, EveryMemberTypeSurvivesARoundTrip)
{
    CPSTestAllMembers source;
    source.lNumber = -123456;
    source.iNumber = 77;
    // The top bit is set, so a detour through a signed 32-bit number would turn this value
    // negative.
    source.dwNumber = 0xFF0000FF;
    // Needs more than 32 bits, as do the entry of vllNumbers and the step of propInt64 below.
    source.llNumber = -5000000000LL;
    source.dNumber = 29.97;
    source.bFlag = true;
    source.guid = kGuid;
    // Holds the characters with a meaning in XML markup: angle brackets, ampersand and both kinds
    // of quotes. Unescaped, they would break the attribute or change its text.
    source.sText = "a <b> & \"c\"\t'd'";
    source.wsText = L"wide text";
    source.vlNumbers = {8, -16, 2147483647};
    source.vllNumbers = {5000000000LL};
    source.vsTexts.m_vStrings = {"one", "", "three"};
    // The zero bytes would end a C string early, and the values above 127 are negative as signed
    // char, so the bytes come back whole only if neither matters on the way.
    const BYTE bytes[] = {0, 1, 2, 253, 254, 255, 7};
    source.bbBytes.Assign(bytes, sizeof(bytes));

    source.propLong.value = -9;
    source.propInt.minValue = 1;
    source.propInt.maxValue = 10;
    // The range 1 to 10 is set first, so that 4 lies inside it when SetValue is called.
    source.propInt.SetValue(4);
    source.propUnsigned.value = 4000000000ul;
    // One third has no finite decimal form, which is why the copy is compared with a tolerance of
    // 1e-14 and not for equality.
    source.propDouble.value = 1.0 / 3.0;
    source.propInt64.step = 1LL << 40;
    PSSetPropertyInfo(source.propBool, "Direct stream", 25880, "Accept the input stream without conversion.", 25881,
                      S_OK, S_OK);
    source.propBool.SetValues(false, false, 3);
    source.propString.value = "avi";
    source.propString.bCanNullLength = false;
    source.propWString.value = L"file name";
    source.propEntry = PROP_ENUM_ENTRY(
        PSEnumEntryInit{"Flash Video", 26158, "Sets container to Flash Video", 26159, S_FALSE, 10});
    source.picture.m_lWidth = 64;
    source.picture.m_lHeight = 48;
    source.picture.m_sType = "PNG";
    // Takes only the first five of the seven bytes, so the picture's data differ from bbBytes and
    // a mix-up of the two would show.
    source.picture.m_bbPicture.Assign(bytes, 5);
    source.vItems.Add(new PROP_STRING);
    source.vItems.Add(new CPSTestChoice);
    // Chosen after both items are in, so that index 1 exists; it is also not the first item, which
    // a lost choice of 0 would point to.
    source.vItems.SetChoice(1);
    CPSTestGroup group;
    group.zLast = -1;
    source.ocObject.CloneInto(&group);

    auto copy = Clone(source);
    // The lines below dereference the copy, so a null must end the test here.
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(-123456, copy->lNumber);
    EXPECT_EQ(77, copy->iNumber);
    EXPECT_EQ(0xFF0000FFul, copy->dwNumber);
    EXPECT_EQ(-5000000000LL, copy->llNumber);
    EXPECT_DOUBLE_EQ(29.97, copy->dNumber);
    EXPECT_TRUE(copy->bFlag);
    EXPECT_TRUE(IsEqualGUID(kGuid, copy->guid));
    EXPECT_EQ(source.sText, copy->sText);
    EXPECT_EQ(L"wide text", copy->wsText);
    EXPECT_EQ(source.vlNumbers, copy->vlNumbers);
    EXPECT_EQ(source.vllNumbers, copy->vllNumbers);
    EXPECT_EQ(source.vsTexts.m_vStrings, copy->vsTexts.m_vStrings);
    EXPECT_EQ(source.bbBytes.GetBytes(), copy->bbBytes.GetBytes());

    EXPECT_EQ(-9, copy->propLong.value);
    EXPECT_EQ(4, copy->propInt.value);
    EXPECT_EQ(10, copy->propInt.maxValue);
    EXPECT_EQ(4000000000ul, copy->propUnsigned.value);
    EXPECT_NEAR(1.0 / 3.0, copy->propDouble.value, 1e-14);
    EXPECT_EQ(1LL << 40, copy->propInt64.step);
    EXPECT_EQ("Direct stream", copy->propBool.sName);
    EXPECT_EQ(25881u, copy->propBool.dwDescrSID);
    EXPECT_FALSE(copy->propBool.value);
    EXPECT_FALSE(copy->propBool.defValue);
    EXPECT_EQ("avi", copy->propString.value);
    EXPECT_FALSE(copy->propString.bCanNullLength);
    EXPECT_EQ(L"file name", copy->propWString.value);
    EXPECT_EQ("Flash Video", copy->propEntry.sName);
    EXPECT_EQ(10, copy->propEntry.lValue);
    EXPECT_EQ(S_FALSE, copy->propEntry.hrVisible);

    EXPECT_EQ(64, copy->picture.m_lWidth);
    EXPECT_EQ(48, copy->picture.m_lHeight);
    EXPECT_EQ("PNG", copy->picture.m_sType);
    EXPECT_EQ((std::vector<BYTE>{0, 1, 2, 253, 254}), copy->picture.m_bbPicture.GetBytes());

    ASSERT_EQ(2, copy->vItems.GetCount());
    // The class names show that the items were rebuilt as their own classes and not as a common
    // base.
    EXPECT_EQ("PROP_STRING", copy->vItems.GetItem(0)->GetClassName());
    EXPECT_EQ("CPSTestChoice", copy->vItems.GetItem(1)->GetClassName());
    EXPECT_EQ(1, copy->vItems.GetChoice());
    auto* held = dynamic_cast<CPSTestGroup*>(copy->ocObject.GetHeldObject());
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(-1, held->zLast);

    // The copy writes the same text as its source.
    EXPECT_EQ(PSSaveToXml(&source), PSSaveToXml(copy.get()));
}

// Here each object is the root and not a member of a larger one. One member is changed per object,
// and the temporary clone lives until the end of the statement that reads it.
// CPSTemplProp<unsigned long> is not in the list because its class name cannot be an element name;
// see FailedDomCallsThrowTheirHResult.
TEST(PSXml, EveryValueClassClonesAlone)
{
    CPSTemplProp<long> longValue;
    longValue.value = 5;
    EXPECT_EQ(5, Clone(longValue)->value);
    CPSTemplProp<int> intValue;
    intValue.minValue = -3;
    EXPECT_EQ(-3, Clone(intValue)->minValue);
    CPSTemplProp<double> doubleValue;
    doubleValue.maxValue = 2.5;
    EXPECT_EQ(2.5, Clone(doubleValue)->maxValue);
    CPSTemplProp<__int64> int64Value;
    int64Value.defValue = -(1LL << 50);
    EXPECT_EQ(-(1LL << 50), Clone(int64Value)->defValue);
    PROP_STRING text;
    text.defValue = "x";
    EXPECT_EQ("x", Clone(text)->defValue);
    PROP_WSTRING wide;
    wide.defValue = L"y";
    EXPECT_EQ(L"y", Clone(wide)->defValue);
    PROP_ENUM_ENTRY entry;
    entry.lValue = -1;
    EXPECT_EQ(-1, Clone(entry)->lValue);
    CKOBPSPicture picture;
    picture.m_sType = "GIF";
    EXPECT_EQ("GIF", Clone(picture)->m_sType);
}

// An element that is present but lacks an attribute sets that member from empty text, which gives
// 0 or false. It does not keep the value from construction: mMiddle becomes 0 here, but stays 42
// in the next test, where its element is missing. In the same way lType becomes 0, though a new
// PROP_BOOL has 3.
TEST(PSXml, AbsentAttributesReadAsEmptyText)
{
    auto group = PSLoadAs<CPSTestGroup>("<CPSTestGroup><aFirst/><mMiddle/></CPSTestGroup>");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(0, group->zLast);
    EXPECT_EQ(0, group->mMiddle.value);
    EXPECT_FALSE(group->aFirst.value);
    EXPECT_EQ(0, group->aFirst.lType);

    // Unknown attributes and elements are ignored; of two equal tags the first is read.
    group = PSLoadAs<CPSTestGroup>(
        "<CPSTestGroup other=\"1\" zLast=\"3\"><unknown/><mMiddle value=\"5\"/><mMiddle value=\"6\"/></CPSTestGroup>");
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(3, group->zLast);
    EXPECT_EQ(5, group->mMiddle.value);
}

TEST(PSXml, AMissingChildElementLeavesOnlyThatMemberAlone)
{
    // The lType of 4 differs from the 3 of a new PROP_BOOL, so it can only come from the text.
    auto group = PSLoadAs<CPSTestGroup>("<CPSTestGroup zLast=\"9\"><aFirst value=\"0\" lType=\"4\"/></CPSTestGroup>");
    ASSERT_NE(nullptr, group);
    EXPECT_FALSE(group->aFirst.value);
    EXPECT_EQ(4, group->aFirst.lType);
    EXPECT_EQ(42, group->mMiddle.value);
    EXPECT_EQ(9, group->zLast);

    // In a vector, an item without its element is skipped; the rest is read.
    auto vector = PSLoadAs<CPSPropertiesVectorImpl>(
        "<CPSPropertiesVectorImpl m_lChoice=\"1\" "
        "m_vsItemsName=\"v0000PROP_BOOL;A_Zv0001CSampleProperty_int;A_Zv0002PROP_STRING;A_Z\">"
        "<v0000PROP_BOOL sName=\"first\"/><v0002PROP_STRING sName=\"third\"/></CPSPropertiesVectorImpl>");
    ASSERT_NE(nullptr, vector);
    // Three keys are listed, but v0001 has no element. The items close up, so the one with key
    // number 2 is found at index 1.
    ASSERT_EQ(2, vector->GetCount());
    EXPECT_EQ("first", vector->GetItem(0)->GetCommonInfo()->GetName());
    EXPECT_EQ("third", vector->GetItem(1)->GetCommonInfo()->GetName());

    // A container whose object element is missing holds nothing.
    auto container = PSLoadAs<CKOBPSObjectContainer>(
        "<CKOBPSObjectContainer AATypeName=\"PROP_BOOL\"><PROP_STRING/></CKOBPSObjectContainer>");
    ASSERT_NE(nullptr, container);
    EXPECT_EQ(nullptr, container->GetHeldObject());
    // The type name is kept as read although no object was made: the child is a PROP_STRING and
    // not the PROP_BOOL that AATypeName asks for.
    EXPECT_EQ("PROP_BOOL", container->GetTypeName());
}

// In turn: no text, a tag cut off, a class that is not registered, and a registered name in the
// wrong letter case. The last text has the right case and loads, which shows that PROP_BOOL itself
// can be made.
TEST(PSXml, TextsThatLoadNothing)
{
    EXPECT_EQ(nullptr, PSLoadFromXml(""));
    EXPECT_EQ(nullptr, PSLoadFromXml("<PROP_BOOL"));
    EXPECT_EQ(nullptr, PSLoadFromXml("<CPSTestUnregistered lValue=\"1\"/>"));
    EXPECT_EQ(nullptr, PSLoadFromXml("<prop_bool/>"));
    std::unique_ptr<CPSDOM> loaded(PSLoadFromXml("<PROP_BOOL/>"));
    EXPECT_NE(nullptr, loaded);
}

TEST(PSXml, FailedDomCallsThrowTheirHResult)
{
    EXPECT_EQ(S_OK, PSCheckHResult(S_OK));
    // S_FALSE is a success code, so it is passed through like S_OK and must not throw.
    EXPECT_EQ(S_FALSE, PSCheckHResult(S_FALSE));
    try {
        PSCheckHResult(E_OUTOFMEMORY);
        // Reached only when nothing was thrown. Without it the test would pass, as the checks in
        // the catch block would just be skipped.
        ADD_FAILURE() << "no exception";
    } catch (const CPSCOMException& e) {
        EXPECT_EQ(E_OUTOFMEMORY, e.GetHResult());
        // The message gives the HRESULT as a signed decimal number: 0x8007000E is -2147024882, and
        // E_FAIL, 0x80004005, is -2147467259 below.
        EXPECT_STREQ("COM Error: -2147024882", e.what());
    }

    CPSDOMXML xml;
    try {
        xml.LoadObject("<a><b>");
        ADD_FAILURE() << "no exception";
    } catch (const CPSCOMException& e) {
        EXPECT_EQ(E_FAIL, e.GetHResult());
        EXPECT_STREQ("COM Error: -2147467259", e.what());
    }

    CPSDOMXML writer;
    // An XML name may not contain a space or begin with a digit. This is the class name of
    // CPSTemplProp<unsigned long>, so such an object cannot be a root element, while as a member
    // it is written under the member's name.
    EXPECT_THROW(writer.BeginElement("CSampleProperty_unsigned long", nullptr), CPSCOMException);
    EXPECT_THROW(writer.BeginElement("9lives", nullptr), CPSCOMException);
    // Opens an element, so that the next call has one to write to and fails because of the
    // attribute's name.
    EXPECT_EQ(S_OK, writer.BeginElement("Good", nullptr));
    EXPECT_THROW(writer.WriteProperty("bad name", "1"), CPSCOMException);

    // PSSaveToXml reports the refused class name as an empty string where the writer itself
    // throws.
    EXPECT_EQ("", PSSaveToXml(std::make_unique<CPSTemplProp<unsigned long>>().get()));
}

TEST(PSXml, DocumentsNestedTooDeeplyAreRefused)
{
    // Vectors, each the only item of the one around it; the root is level 1.
    const auto nested = [](int levels) {
        // The index is 0 on every level below the root, as each vector has a single item.
        const std::string item = "v0000CPSPropertiesVectorImpl";
        std::string open;
        std::string close;
        for (int level = 1; level <= levels; ++level) {
            const std::string tag = level == 1 ? "CPSPropertiesVectorImpl" : item;
            // The innermost vector lists no key. For two levels the root names
            // v0000CPSPropertiesVectorImpl and the element of that name has an empty list.
            const std::string keys = level < levels ? item + ";A_Z" : "";
            open += "<" + tag + " m_lChoice=\"0\" m_vsItemsName=\"" + keys + "\">";
            // Put in front of the earlier closing tags, so that the innermost element is closed
            // first.
            close = "</" + tag + ">" + close;
        }
        return open + close;
    };
    auto vector = PSLoadAs<CPSPropertiesVectorImpl>(nested(CPSDOMXML::kMaxDepth));
    int levels = 0;
    // Counts the levels by following item 0 until the innermost, empty vector gives null. If
    // loading failed, the count stays 0 and the check below fails without a null being
    // dereferenced.
    for (CPSDOM* level = vector.get(); level; level = level->GetPropertiesVector()->GetItem(0))
        ++levels;
    EXPECT_EQ(CPSDOMXML::kMaxDepth, levels);

    // One level beyond the limit is enough for a refusal: null from PSLoadFromXml, an exception
    // from the reader below.
    EXPECT_EQ(nullptr, PSLoadFromXml(nested(CPSDOMXML::kMaxDepth + 1)));
    EXPECT_EQ(nullptr, PSLoadFromXml(nested(2000)));
    CPSDOMXML reader;
    EXPECT_THROW(reader.LoadObject(nested(CPSDOMXML::kMaxDepth + 1)), CPSCOMException);
}

TEST(PSXml, AnObjectWithoutMembersIsAnEmptyElement)
{
    // One map that nothing is added to serves for reading and writing, so there are no attributes
    // or children and the element closes itself.
    class Empty : public CPSDOM
    {
    public:
        std::string GetClassName() const override { return "Empty"; }
        CPSPropertyMap& GetReadPropertyMap() override { return m_map; }
        CPSPropertyMap& GetWritePropertyMap() override { return m_map; }
        CPSPropertyMap m_map;
    } empty;
    EXPECT_EQ("<Empty/>", PSSaveToXml(&empty));
}
