// The per-thread maps from Windows handles to their wrapper objects:
// permanent entries for objects that own or subclass the handle, and
// temporary wrappers made by FromHandle, deleted when the thread is idle.
#pragma once

#include <unordered_map>

template <class HANDLE_T, class OBJ>
class HandleMap
{
public:
    // How a wrapper reaches its handle field.
    using HandleField = HANDLE_T OBJ::*;

    explicit HandleMap(HandleField field) : m_field(field) {}
    ~HandleMap() { DeleteTemporary(); }
    HandleMap(const HandleMap&) = delete;
    HandleMap& operator=(const HandleMap&) = delete;

    OBJ* LookupPermanent(HANDLE_T h) const
    {
        auto it = m_permanent.find(h);
        return it != m_permanent.end() ? it->second : nullptr;
    }
    void SetPermanent(HANDLE_T h, OBJ* p)
    {
        m_permanent[h] = p;
        DropTemporary(h);
    }
    void RemovePermanent(HANDLE_T h, OBJ* p)
    {
        auto it = m_permanent.find(h);
        if (it != m_permanent.end() && it->second == p)
            m_permanent.erase(it);
    }

    // The permanent wrapper, else a temporary one made by create().
    template <class CREATE>
    OBJ* FromHandle(HANDLE_T h, CREATE create)
    {
        if (h == nullptr)
            return nullptr;
        if (OBJ* p = LookupPermanent(h))
            return p;
        auto it = m_temporary.find(h);
        if (it != m_temporary.end())
            return it->second;
        OBJ* p = create();
        p->*m_field = h;
        m_temporary[h] = p;
        return p;
    }

    // Deletes the temporary wrappers without touching their handles.
    void DeleteTemporary()
    {
        auto temporary = std::move(m_temporary);
        m_temporary.clear();
        for (auto& entry : temporary) {
            entry.second->*m_field = nullptr;
            delete entry.second;
        }
    }

private:
    void DropTemporary(HANDLE_T h)
    {
        auto it = m_temporary.find(h);
        if (it == m_temporary.end())
            return;
        OBJ* p = it->second;
        m_temporary.erase(it);
        p->*m_field = nullptr;
        delete p;
    }

    HandleField m_field;
    std::unordered_map<HANDLE_T, OBJ*> m_permanent;
    std::unordered_map<HANDLE_T, OBJ*> m_temporary;
};
