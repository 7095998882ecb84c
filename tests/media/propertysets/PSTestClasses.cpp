/*
 * Supplies the property maps of the test classes and the working parts of CPSTestChoice. A map is
 * a function-local static, built on the first call of ClassPropertyMap by binding member pointers
 * to names, and then shared by all objects of the class for reading and writing. CPSTestChoice
 * fills its entries and item list in its constructor, and SetChoice moves the chosen index and
 * tells the handler.
 */
#include "PSTestClasses.h"

CPSPropertyMap& CPSTestAllMembers::ClassPropertyMap()
{
    // The lambda's parameter hides the static of the same name. That matters, because the static
    // is still being initialised while the lambda runs and must not be touched there.
    static CPSPropertyMap map = PSBuildClassMap<CPSTestAllMembers>("CPSTestAllMembers",
                                                                   [](PSMapBuilder<CPSTestAllMembers>& map) {
                                                                       typedef CPSTestAllMembers C;
                                                                       // A member takes part in reading and writing through
                                                                       // its entry here, so a new member of the class needs
                                                                       // a line of its own. The order of the lines has no
                                                                       // effect, since the map is walked in byte order of
                                                                       // the names.
                                                                       map.Add("lNumber", &C::lNumber)
                                                                           .Add("iNumber", &C::iNumber)
                                                                           .Add("dwNumber", &C::dwNumber)
                                                                           .Add("llNumber", &C::llNumber)
                                                                           .Add("dNumber", &C::dNumber)
                                                                           .Add("bFlag", &C::bFlag)
                                                                           .Add("guid", &C::guid)
                                                                           .Add("sText", &C::sText)
                                                                           .Add("wsText", &C::wsText)
                                                                           .Add("vlNumbers", &C::vlNumbers)
                                                                           .Add("vllNumbers", &C::vllNumbers)
                                                                           .Add("vsTexts", &C::vsTexts)
                                                                           .Add("bbBytes", &C::bbBytes)
                                                                           .Add("propLong", &C::propLong)
                                                                           .Add("propInt", &C::propInt)
                                                                           .Add("propUnsigned", &C::propUnsigned)
                                                                           .Add("propDouble", &C::propDouble)
                                                                           .Add("propInt64", &C::propInt64)
                                                                           .Add("propBool", &C::propBool)
                                                                           .Add("propString", &C::propString)
                                                                           .Add("propWString", &C::propWString)
                                                                           .Add("propEntry", &C::propEntry)
                                                                           .Add("picture", &C::picture)
                                                                           .Add("vItems", &C::vItems)
                                                                           .Add("ocObject", &C::ocObject);
                                                                   });
    return map;
}

CPSPropertyMap& CPSTestGroup::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<CPSTestGroup>("CPSTestGroup", [](PSMapBuilder<CPSTestGroup>& map) {
        // The first letters a, m and z fix the walk order, which keeps the child element between
        // the two other members.
        map.Add("aFirst", &CPSTestGroup::aFirst)
            .Add("mMiddle", &CPSTestGroup::mMiddle)
            .Add("zLast", &CPSTestGroup::zLast);
    });
    return map;
}

CPSPropertyMap& CPSTestUnregistered::ClassPropertyMap()
{
    // The map is filled by a builder directly instead of through PSBuildClassMap, which keeps the
    // class name out of the registry.
    static CPSPropertyMap map = [] {
        CPSPropertyMap map;
        PSMapBuilder<CPSTestUnregistered>(map).Add("lValue", &CPSTestUnregistered::lValue);
        return map;
    }();
    return map;
}

// An entry takes name, name id, description, description id, visibility and value, in this order.
// The values 10, 20 and 30 differ from the indexes 0, 1 and 2, so a mix-up of the two shows up in
// a test. eeHigh alone starts hidden.
CPSTestChoice::CPSTestChoice()
    : eeLow(PSEnumEntryInit{"Low", 1, "Low level", 2, S_OK, 10}),
      eeMiddle(PSEnumEntryInit{"Middle", 3, "Middle level", 4, S_OK, 20}),
      eeHigh(PSEnumEntryInit{"High", 5, "High level", 6, S_FALSE, 30})
{
    sName = "Level";
    hrVisible = S_OK;
    hrChangeable = S_OK;
    // The entries are already constructed here. The call also replaces the 0 that both index
    // fields start with.
    FillItemList();
}

// The order of the appends defines the indexes: eeLow is 0, eeMiddle 1 and eeHigh 2. Both indexes
// are set to 1, so eeMiddle is the default and the first choice. The list isn't cleared first, so
// a second call would leave six items.
void CPSTestChoice::FillItemList()
{
    m_vItemList.push_back(&eeLow);
    m_vItemList.push_back(&eeMiddle);
    m_vItemList.push_back(&eeHigh);
    dwDefPropIndex = 1;
    dwUserChoice = 1;
}

HRESULT CPSTestChoice::SetChoice(long index)
{
    // The sign is tested before the cast below, which would turn -1 into 4294967295. With three
    // entries, 0 to 2 pass.
    if (index < 0 || index >= GetCount())
        return E_FAIL;
    if (static_cast<DWORD>(index) != dwUserChoice) {
        // The index is stored before the notification, so a handler that asks for the choice gets
        // the new one. The handler's result is dropped and the caller gets S_OK.
        dwUserChoice = static_cast<DWORD>(index);
        OnChanged(this);
    }
    return S_OK;
}

CPSPropertyMap& CPSTestChoice::ClassPropertyMap()
{
    static CPSPropertyMap map = PSBuildClassMap<CPSTestChoice>("CPSTestChoice", [](PSMapBuilder<CPSTestChoice>& map) {
        PSAddHeaderProperties(map);
        // Entries and indexes are persisted, but the item list isn't among these lines: it holds
        // addresses, which the constructor sets up again in a loaded object.
        map.Add("eeLow", &CPSTestChoice::eeLow)
            .Add("eeMiddle", &CPSTestChoice::eeMiddle)
            .Add("eeHigh", &CPSTestChoice::eeHigh)
            .Add("dwDefPropIndex", &CPSTestChoice::dwDefPropIndex)
            .Add("dwUserChoice", &CPSTestChoice::dwUserChoice);
    });
    return map;
}
