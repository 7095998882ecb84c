/*
 * Reads a small XML text in one pass and keeps only the attributes of the root and of its direct
 * children. Parse goes from one '<' to the next with a stack of the open element names, whose
 * depth decides where an element's attributes go; text between tags is skipped. The lookups return
 * nothing for a missing element or attribute, and XmlLong and XmlDouble take that result as it is.
 */
#include "SettingsXml.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

bool IsNameChar(wchar_t c)
{
    // A colon counts as part of the name, so a prefixed name is kept and looked up whole.
    return std::iswalnum(c) || c == L'_' || c == L'-' || c == L'.' || c == L':';
}

// Replaces the entity references of an attribute value; false for an unknown one.
bool Unescape(const std::wstring& raw, std::wstring& out)
{
    out.clear();
    for (size_t at = 0; at < raw.size(); ++at) {
        if (raw[at] != L'&') {
            out += raw[at];
            continue;
        }
        const size_t end = raw.find(L';', at);
        if (end == std::wstring::npos)
            return false;
        const std::wstring name = raw.substr(at + 1, end - at - 1);
        if (name == L"lt")
            out += L'<';
        else if (name == L"gt")
            out += L'>';
        else if (name == L"amp")
            out += L'&';
        else if (name == L"quot")
            out += L'"';
        else if (name == L"apos")
            out += L'\'';
        else if (name.size() > 1 && name[0] == L'#') {
            // The references #65 and #x41 both give 'A': the digits start after one character or
            // after two.
            const bool hex = name[1] == L'x';
            wchar_t* stop = nullptr;
            const unsigned long code = std::wcstoul(name.c_str() + (hex ? 2 : 1), &stop, hex ? 16 : 10);
            // Trailing characters, a missing number (read as 0) and codes that do not fit a 16-bit
            // wchar_t are refused.
            if (*stop || code == 0 || code > 0xFFFF)
                return false;
            out += static_cast<wchar_t>(code);
        } else {
            return false;
        }
        // The loop's own step then passes the semicolon.
        at = end;
    }
    return true;
}

void SkipSpace(const std::wstring& text, size_t& at)
{
    while (at < text.size() && std::iswspace(text[at]))
        ++at;
}

}  // namespace

bool CSettingsXml::Parse(const std::wstring& text)
{
    // The object can be used again; after a failed Parse the members may hold part of the text's
    // attributes.
    m_rootName.clear();
    m_root.clear();
    m_children.clear();
    std::vector<std::wstring> open;
    bool rootClosed = false;
    size_t at = 0;
    while ((at = text.find(L'<', at)) != std::wstring::npos) {
        // A comment is told apart from other declarations, because it may contain '>' and ends
        // only at its own closing mark.
        if (text.compare(at, 4, L"<!--") == 0 || text.compare(at, 2, L"<?") == 0 || text.compare(at, 2, L"<!") == 0) {
            const wchar_t* close = text.compare(at, 4, L"<!--") == 0 ? L"-->" : text[at + 1] == L'?' ? L"?>" : L">";
            const size_t end = text.find(close, at);
            if (end == std::wstring::npos)
                return false;
            at = end + std::wcslen(close);
            continue;
        }
        if (text.compare(at, 2, L"</") == 0) {
            const size_t end = text.find(L'>', at);
            if (end == std::wstring::npos || open.empty())
                return false;
            std::wstring name = text.substr(at + 2, end - at - 2);
            while (!name.empty() && std::iswspace(name.back()))
                name.pop_back();
            // Only the innermost open element may be closed, so closing a parent before its child
            // fails.
            if (name != open.back())
                return false;
            open.pop_back();
            rootClosed = open.empty();
            at = end + 1;
            continue;
        }
        if (rootClosed)
            return false;
        ++at;
        const size_t nameStart = at;
        while (at < text.size() && IsNameChar(text[at]))
            ++at;
        if (at == nameStart)
            return false;
        const std::wstring name = text.substr(nameStart, at - nameStart);
        Attributes attributes;
        bool selfClosing = false;
        for (;;) {
            SkipSpace(text, at);
            if (at >= text.size())
                return false;
            if (text[at] == L'>') {
                ++at;
                break;
            }
            if (text.compare(at, 2, L"/>") == 0) {
                at += 2;
                selfClosing = true;
                break;
            }
            const size_t attributeStart = at;
            while (at < text.size() && IsNameChar(text[at]))
                ++at;
            const std::wstring attribute = text.substr(attributeStart, at - attributeStart);
            SkipSpace(text, at);
            if (attribute.empty() || at >= text.size() || text[at] != L'=')
                return false;
            ++at;
            SkipSpace(text, at);
            if (at >= text.size() || (text[at] != L'"' && text[at] != L'\''))
                return false;
            // The value ends at the quote character it began with, so the other kind may stand
            // inside it.
            const size_t valueEnd = text.find(text[at], at + 1);
            if (valueEnd == std::wstring::npos)
                return false;
            std::wstring value;
            if (!Unescape(text.substr(at + 1, valueEnd - at - 1), value))
                return false;
            // A repeated attribute keeps its last value.
            attributes[attribute] = value;
            at = valueEnd + 1;
        }
        // The element is not on the stack yet: size 0 means the root, 1 a child of the root.
        // Deeper elements are checked but not stored.
        if (open.empty()) {
            m_rootName = name;
            m_root = std::move(attributes);
        } else if (open.size() == 1) {
            // emplace keeps an entry that is already there, so a later child of the same name is
            // dropped.
            m_children.emplace(name, std::move(attributes));
        }
        // A self-closing element does not go on the stack; as the root it closes the tree at once.
        if (selfClosing)
            rootClosed = open.empty();
        else
            open.push_back(name);
    }
    // Fails for a text without an element and for one with elements left open.
    return !m_rootName.empty() && open.empty();
}

std::optional<std::wstring> CSettingsXml::RootAttribute(const std::wstring& name) const
{
    const auto found = m_root.find(name);
    return found != m_root.end() ? std::optional<std::wstring>(found->second) : std::nullopt;
}

std::optional<std::wstring> CSettingsXml::ChildAttribute(const std::wstring& child, const std::wstring& name) const
{
    const auto element = m_children.find(child);
    if (element == m_children.end())
        return std::nullopt;
    const auto found = element->second.find(name);
    return found != element->second.end() ? std::optional<std::wstring>(found->second) : std::nullopt;
}

std::optional<long> XmlLong(const std::optional<std::wstring>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    wchar_t* stop = nullptr;
    const long value = std::wcstol(text->c_str(), &stop, 10);
    // A character left over refuses the text: "12px" and "12 " give nothing, while leading spaces
    // pass. A number beyond the range of long comes out as the nearer limit.
    return *stop ? std::nullopt : std::optional<long>(value);
}

std::optional<double> XmlDouble(const std::optional<std::wstring>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    wchar_t* stop = nullptr;
    const double value = std::wcstod(text->c_str(), &stop);
    // Exponents are read as well: "1.5e3" gives 1500 where the C locale's decimal point is a dot.
    return *stop ? std::nullopt : std::optional<double>(value);
}
