/*
 * Saves property sets as XML text and loads them again through an MSXML document. SaveObject and
 * LoadObject make the document the current node, then pass this object to PSWriteObject or
 * PSReadObject as the writer or reader. Beginning or entering an element moves the current node
 * down, ending or leaving it moves back to the parent, so these calls must be paired. Properties
 * are attributes of the current element. Failures caught by PSCheckHResult leave as
 * CPSCOMException.
 */
#include "PSDOMXML.h"

#include "PSClassRegistry.h"
#include "PSCOMException.h"
#include "PSValueText.h"

#include <memory>

using Microsoft::WRL::ComPtr;

const CLSID CLSID_PSDOMDocument40 = {0x88D969C0, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};

namespace {

// A BSTR made from a narrow string through the ANSI code page.
class BString
{
public:
    explicit BString(const std::string& text)
    {
        const std::wstring wide = PSAnsiToWide(text);
        // The explicit length keeps the copy from stopping at an embedded null character.
        m_text = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
        if (!m_text)
            throw CPSCOMException(E_OUTOFMEMORY);
    }
    ~BString() { SysFreeString(m_text); }
    BString(const BString&) = delete;
    BString& operator=(const BString&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// A BSTR that a DOM call returns, freed on scope exit.
class BStringResult
{
public:
    BStringResult() = default;
    ~BStringResult() { SysFreeString(m_text); }
    BStringResult(const BStringResult&) = delete;
    BStringResult& operator=(const BStringResult&) = delete;
    // Does not free a string already held, so use a new object for each DOM call.
    BSTR* operator&() { return &m_text; }
    std::string ToAnsi() const
    {
        // A null BSTR is a valid empty string.
        return m_text ? PSWideToAnsi(std::wstring(m_text, SysStringLen(m_text))) : std::string();
    }
    bool Equals(const std::wstring& text) const
    {
        // Compares the whole of both strings, so a tag that merely begins with the text does not
        // match.
        return m_text && text.compare(0, std::wstring::npos, m_text, SysStringLen(m_text)) == 0;
    }

private:
    BSTR m_text = nullptr;
};

// Owns whatever a DOM call stores in the VARIANT. It is initialized first because VariantClear
// reads the type tag, even when the call never filled it.
class Variant
{
public:
    Variant() { VariantInit(&m_value); }
    ~Variant() { VariantClear(&m_value); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* operator&() { return &m_value; }
    const VARIANT& Get() const { return m_value; }

private:
    VARIANT m_value;
};

bool IsNameStart(unsigned char c)
{
    // Bytes from 0x80 up pass unchecked: in an ANSI code page one byte does not tell which
    // character it belongs to. The parameter must be unsigned for this test to work.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Tags and attribute names must be XML names; MSXML refuses others, and so do
// we whatever DOM serves us.
void CheckXmlName(const std::string& name)
{
    // The empty test comes first, so name[0] is read only when there is one; "a1" passes, "1a"
    // does not.
    bool valid = !name.empty() && IsNameStart(name[0]);
    for (size_t i = 1; valid && i < name.size(); ++i)
        valid = IsNameChar(name[i]);
    if (!valid)
        throw CPSCOMException(E_FAIL);
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The DOM's text without the line breaks and indentation that some DOMs put
// between elements. Attribute values never hold a raw "<", so a blank run
// between ">" and "<" is always such layout.
std::string CompactXml(const std::string& xml)
{
    std::string text;
    text.reserve(xml.size());
    for (size_t pos = 0; pos < xml.size(); ++pos) {
        // Looks at the last character kept, not the last one read. A blank run that leads to other
        // text is copied whole, because after its first blank the kept text no longer ends in ">".
        if (IsBlank(xml[pos]) && !text.empty() && text.back() == '>') {
            size_t end = pos;
            while (end < xml.size() && IsBlank(xml[end]))
                ++end;
            if (end == xml.size() || xml[end] == '<') {
                // The loop's increment then lands on the "<" or on the end of the text.
                pos = end - 1;
                continue;
            }
        }
        text += xml[pos];
    }
    return text;
}

// The first child element of parent whose tag is exactly name; null when
// there is none.
ComPtr<IXMLDOMNode> FindChildElement(IXMLDOMNode* parent, const std::string& name)
{
    const std::wstring tag = PSAnsiToWide(name);
    ComPtr<IXMLDOMNode> child;
    PSCheckHResult(parent->get_firstChild(child.GetAddressOf()));
    while (child) {
        DOMNodeType type = NODE_INVALID;
        PSCheckHResult(child->get_nodeType(&type));
        if (type == NODE_ELEMENT) {
            BStringResult nodeName;
            PSCheckHResult(child->get_nodeName(&nodeName));
            if (nodeName.Equals(tag))
                return child;
        }
        // A fresh pointer for each step: GetAddressOf does not release what a ComPtr holds, so
        // fetching into child directly would leak the node.
        ComPtr<IXMLDOMNode> next;
        PSCheckHResult(child->get_nextSibling(next.GetAddressOf()));
        child = next;
    }
    return child;
}

}  // namespace

// Throws when the DOM class cannot be created, for example when COM is not initialized on the
// calling thread.
CPSDOMXML::CPSDOMXML()
{
    PSCheckHResult(CoCreateInstance(CLSID_PSDOMDocument40, nullptr, CLSCTX_SERVER, IID_IXMLDOMDocument,
                                    reinterpret_cast<void**>(m_document.GetAddressOf())));
}

void CPSDOMXML::MakeDocumentCurrent()
{
    m_current.Reset();
    m_depth = 0;
    PSCheckHResult(
        m_document.Get()->QueryInterface(IID_IXMLDOMNode, reinterpret_cast<void**>(m_current.GetAddressOf())));
}

// Null when nothing or the document itself is current. The document node does not offer
// IXMLDOMElement, so a failed query is an ordinary answer here and is not thrown.
ComPtr<IXMLDOMElement> CPSDOMXML::CurrentElement()
{
    ComPtr<IXMLDOMElement> element;
    if (m_current)
        m_current.Get()->QueryInterface(IID_IXMLDOMElement, reinterpret_cast<void**>(element.GetAddressOf()));
    return element;
}

std::string CPSDOMXML::SaveObject(CPSDOM* object)
{
    ComPtr<IXMLDOMElement> root;
    PSCheckHResult(m_document->get_documentElement(root.GetAddressOf()));
    // A document holds a single root element, so one left by an earlier save or load must go
    // before a new one is appended.
    if (root) {
        ComPtr<IXMLDOMNode> removed;
        PSCheckHResult(m_document->removeChild(root.Get(), removed.GetAddressOf()));
    }
    MakeDocumentCurrent();
    // The class name becomes the root tag, from which LoadObject later picks the class to create.
    PSWriteObject(object, object->GetClassName(), this);
    BStringResult xml;
    PSCheckHResult(m_document->get_xml(&xml));
    return CompactXml(xml.ToAnsi());
}

CPSDOM* CPSDOMXML::LoadObject(const std::string& text)
{
    VARIANT_BOOL parsed = VARIANT_FALSE;
    PSCheckHResult(m_document->loadXML(BString(text), &parsed));
    // Malformed text comes back as S_FALSE, which PSCheckHResult lets through, so the flag has to
    // be tested too.
    if (parsed != VARIANT_TRUE)
        throw CPSCOMException(E_FAIL);
    ComPtr<IXMLDOMElement> root;
    PSCheckHResult(m_document->get_documentElement(root.GetAddressOf()));
    if (!root)
        return nullptr;
    BStringResult tag;
    PSCheckHResult(root->get_tagName(&tag));
    // The unique_ptr deletes the half-read object if reading throws; on success the caller takes
    // ownership.
    std::unique_ptr<CPSDOM> object(PSCreateObject(tag.ToAnsi()));
    if (!object)
        return nullptr;
    // The document and not the root becomes current, because EnterElement searches the children of
    // the current node.
    MakeDocumentCurrent();
    PSReadObject(object.get(), object->GetClassName(), this);
    return object.release();
}

HRESULT CPSDOMXML::BeginElement(const std::string& name, CPSDOM*)
{
    if (!m_current)
        MakeDocumentCurrent();
    CheckXmlName(name);
    ComPtr<IXMLDOMElement> element;
    PSCheckHResult(m_document->createElement(BString(name), element.GetAddressOf()));
    ComPtr<IXMLDOMNode> appended;
    const HRESULT hr = PSCheckHResult(m_current->appendChild(element.Get(), appended.GetAddressOf()));
    m_current = appended;
    return hr;
}

HRESULT CPSDOMXML::WriteProperty(const std::string& name, const std::string& text)
{
    ComPtr<IXMLDOMElement> element = CurrentElement();
    if (!element)
        return S_FALSE;
    CheckXmlName(name);
    BString value(text);
    VARIANT variant;
    variant.vt = VT_BSTR;
    // The variant only borrows the string that value frees on return, so it must not be cleared;
    // hence a plain VARIANT.
    variant.bstrVal = value;
    return PSCheckHResult(element->setAttribute(BString(name), variant));
}

HRESULT CPSDOMXML::EndElement()
{
    return MakeParentCurrent();
}

// On S_FALSE the current node and the depth stay as they were, so LeaveElement must not follow.
HRESULT CPSDOMXML::EnterElement(const std::string& name, CPSDOM*)
{
    if (!m_current)
        return S_FALSE;
    ComPtr<IXMLDOMNode> child = FindChildElement(m_current.Get(), name);
    if (!child)
        return S_FALSE;
    // Reading recurses once per level: a document may not nest without end.
    if (m_depth >= kMaxDepth)
        throw CPSCOMException(E_FAIL);
    m_current = child;
    ++m_depth;
    return S_OK;
}

std::string CPSDOMXML::ReadProperty(const std::string& name)
{
    ComPtr<IXMLDOMElement> element = CurrentElement();
    if (!element)
        return std::string();
    Variant value;
    PSCheckHResult(element->getAttribute(BString(name), &value));
    // A missing attribute arrives without a string and reads as empty text, just like an attribute
    // that is present but empty.
    if (value.Get().vt != VT_BSTR || !value.Get().bstrVal)
        return std::string();
    const BSTR text = value.Get().bstrVal;
    return PSWideToAnsi(std::wstring(text, SysStringLen(text)));
}

HRESULT CPSDOMXML::LeaveElement()
{
    if (m_current && m_depth > 0)
        --m_depth;
    return MakeParentCurrent();
}

// From the root element this leads to the document, and from there to null, after which further
// calls return S_FALSE.
HRESULT CPSDOMXML::MakeParentCurrent()
{
    if (!m_current)
        return S_FALSE;
    ComPtr<IXMLDOMNode> parent;
    const HRESULT hr = PSCheckHResult(m_current->get_parentNode(parent.GetAddressOf()));
    m_current = parent;
    return hr;
}
