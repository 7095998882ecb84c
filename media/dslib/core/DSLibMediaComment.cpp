/*
 * Holds key and value texts in a vector, in the order in which the keys were first set. SetComment
 * searches the vector from the front, so a key occurs once and keeps its place when its value
 * changes. Readers receive copies, either cut to fixed buffers or whole, and can use them after
 * the lock is released.
 */
#include "DSLibMediaComment.h"

#include <algorithm>
#include <cstring>

namespace {

void CopyCut(LPSTR buffer, size_t size, const std::string& text)
{
    // The size must be at least 1, or the subtraction would wrap. A key of 25 characters in the
    // 20-byte buffer becomes 19 characters and a terminator.
    const size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

}  // namespace

CDSLibMediaComment::CDSLibMediaComment(const CDSLibMediaComment& other) : m_entries(other.Entries())
{
}

CDSLibMediaComment& CDSLibMediaComment::operator=(const CDSLibMediaComment& other)
{
    if (this != &other) {
        // Entries takes and releases the other object's lock before this one is taken, so two
        // objects assigned to each other on two threads cannot deadlock.
        std::vector<Entry> entries = other.Entries();
        CAutoLock lock(m_lock);
        m_entries = std::move(entries);
    }
    return *this;
}

std::vector<CDSLibMediaComment::Entry> CDSLibMediaComment::Entries() const
{
    CAutoLock lock(m_lock);
    return m_entries;
}

HRESULT CDSLibMediaComment::SetComment(LPCSTR key, LPCSTR value)
{
    if (!key || !value)
        return E_POINTER;
    CAutoLock lock(m_lock);
    for (Entry& entry : m_entries)
        if (entry.key == key) {
            entry.value = value;
            return S_OK;
        }
    m_entries.push_back({key, value});
    return S_OK;
}

HRESULT CDSLibMediaComment::GetCount(LONG* count)
{
    if (!count)
        return E_POINTER;
    CAutoLock lock(m_lock);
    *count = static_cast<LONG>(m_entries.size());
    return S_OK;
}

HRESULT CDSLibMediaComment::GetAt(LPSTR key, LONG index, LPSTR value)
{
    if (!key || !value)
        return E_POINTER;
    CAutoLock lock(m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return E_FAIL;
    const Entry& entry = m_entries[static_cast<size_t>(index)];
    CopyCut(key, kKeyBufferSize, entry.key);
    CopyCut(value, kValueBufferSize, entry.value);
    return S_OK;
}

HRESULT CDSLibMediaComment::Clear()
{
    CAutoLock lock(m_lock);
    m_entries.clear();
    return S_OK;
}
