// A reader of the property-set XML texts that the program hands to the
// encoders: the root element's attributes and those of the root's child
// elements (each value object is one child, its values attributes).
#pragma once

#include <map>
#include <optional>
#include <string>

class CSettingsXml
{
public:
    // False when the text is not a well-formed element tree.
    bool Parse(const std::wstring& text);

    const std::wstring& RootName() const { return m_rootName; }
    std::optional<std::wstring> RootAttribute(const std::wstring& name) const;
    // An attribute of the first child element of the name.
    std::optional<std::wstring> ChildAttribute(const std::wstring& child, const std::wstring& name) const;

private:
    using Attributes = std::map<std::wstring, std::wstring>;

    std::wstring m_rootName;
    Attributes m_root;
    std::map<std::wstring, Attributes> m_children;
};

// A whole decimal number; nothing for other text.
std::optional<long> XmlLong(const std::optional<std::wstring>& text);
std::optional<double> XmlDouble(const std::optional<std::wstring>& text);
