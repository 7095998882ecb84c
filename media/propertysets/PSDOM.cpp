#include "PSDOM.h"

bool CPSPropertyMap::Add(const std::string& name, std::unique_ptr<CPSBaseProperty> accessor)
{
    return m_entries.emplace(name, std::move(accessor)).second;
}

void CPSPropertyMap::Remove(const std::string& name)
{
    m_entries.erase(name);
}

bool CPSPropertyMap::Contains(const std::string& name) const
{
    return m_entries.count(name) != 0;
}

void CPSPropertyMap::Walk(const std::function<void(const std::string&, CPSBaseProperty&)>& visit)
{
    // The next entry is looked up by name after each visit, so entries that the
    // visit adds (or removes) leave the walk in order.
    auto it = m_entries.begin();
    while (it != m_entries.end()) {
        const std::string name = it->first;
        visit(name, *it->second);
        it = m_entries.upper_bound(name);
    }
}
