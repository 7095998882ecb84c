// What an option editor needs besides a value: the description header with the
// shown and changeable flags, and change notification with dependents.
#pragma once

#include "PSDOM.h"
#include "PSPropertyImpl.h"

#include <mutex>
#include <string>
#include <vector>

// The hr flags hold S_OK (0) for yes and S_FALSE (1) for no.
class CPSCommonPropertyInfo
{
public:
    CPSCommonPropertyInfo() = default;
    // The lock and the own text belong to each object and are not copied.
    CPSCommonPropertyInfo(const CPSCommonPropertyInfo&) {}
    CPSCommonPropertyInfo& operator=(const CPSCommonPropertyInfo&) { return *this; }
    virtual ~CPSCommonPropertyInfo() = default;

    virtual const std::string& GetName() { return m_sText; }
    virtual const std::string& GetDescription() { return m_sText; }
    virtual DWORD GetNameSID() { return 0; }
    virtual DWORD GetDescrSID() { return 0; }
    // 0 number, 1 text or enumeration entry, lType of a boolean, -1 no single value.
    virtual long GetValueType() { return -1; }
    virtual HRESULT IsVisible() { return S_FALSE; }
    virtual HRESULT SetVisible(bool flag) { return S_FALSE; }
    virtual HRESULT IsChangeable() { return S_FALSE; }
    virtual HRESULT SetChangeable(bool flag) { return S_FALSE; }

protected:
    std::recursive_mutex m_csLock;

private:
    std::string m_sText;
};

// The header members and the answers given from them.
class CPSCommonPropertyHeader : public CPSCommonPropertyInfo
{
public:
    std::string sName;
    DWORD dwNameSID = 0;
    std::string sDescr;
    DWORD dwDescrSID = 0;
    long hrVisible = S_FALSE;
    long hrChangeable = S_FALSE;

    const std::string& GetName() override { return sName; }
    const std::string& GetDescription() override { return sDescr; }
    DWORD GetNameSID() override { return dwNameSID; }
    DWORD GetDescrSID() override { return dwDescrSID; }
    HRESULT IsVisible() override { return hrVisible; }
    HRESULT SetVisible(bool flag) override;
    HRESULT IsChangeable() override { return hrChangeable; }
    HRESULT SetChangeable(bool flag) override;
};

// Adds "sName", "dwNameSID", "sDescr", "dwDescrSID", "hrVisible" and
// "hrChangeable" of a header class.
template <class Owner>
void PSAddHeaderProperties(PSMapBuilder<Owner>& map)
{
    map.Add("sName", &Owner::sName)
        .Add("dwNameSID", &Owner::dwNameSID)
        .Add("sDescr", &Owner::sDescr)
        .Add("dwDescrSID", &Owner::dwDescrSID)
        .Add("hrVisible", &Owner::hrVisible)
        .Add("hrChangeable", &Owner::hrChangeable);
}

// Declares a value member's header; stores the six members unchanged, returns 0.
HRESULT PSSetPropertyInfo(CPSCommonPropertyHeader& value, const std::string& sName, DWORD dwNameSID,
                          const std::string& sDescr, DWORD dwDescrSID, long hrVisible, long hrChangeable);

// The handler that an owner implements to hear of changes of its options.
class CPSCommonPropertyDependenciesOnChange
{
public:
    virtual ~CPSCommonPropertyDependenciesOnChange() = default;
    virtual HRESULT OnChange(CPSDOM* changed, long reserved) { return reserved; }
};

class CPSCommonPropertyDependencies
{
public:
    CPSCommonPropertyDependencies() = default;
    // Handler, dependents and flags are set up by each owner and never copied.
    CPSCommonPropertyDependencies(const CPSCommonPropertyDependencies&) {}
    CPSCommonPropertyDependencies& operator=(const CPSCommonPropertyDependencies&) { return *this; }
    virtual ~CPSCommonPropertyDependencies() = default;

    // S_FALSE without handler, E_POINTER for null, else the handler's answer.
    virtual HRESULT OnChanged(CPSDOM* changed);
    // OnChanged with the object that owns these dependencies.
    virtual HRESULT OnSelfChanged() = 0;

    // Registers other as depending on this object.
    HRESULT AddDependent(CPSDOM* other);

    CPSCommonPropertyDependenciesOnChange* pOnChange = nullptr;
    std::vector<CPSDOM*> vDependents;
    bool bIndependent = true;
    bool bEnabled = true;
};
