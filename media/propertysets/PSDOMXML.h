// The XML writer and reader over an MSXML 4.0 DOM document. One object serves
// one save or one load; COM must be initialised on the thread. Every failed DOM
// call throws CPSCOMException, and so does a load that nests deeper than
// kMaxDepth elements.
#pragma once

#include "PSXml.h"

#include <msxml2.h>
#include <wrl/client.h>

class CPSDOMXML : public CPSDOMWriter, public CPSDOMReader
{
public:
    // The deepest element that a load enters; the root is at depth 1.
    static constexpr int kMaxDepth = 32;

    CPSDOMXML();
    CPSDOMXML(const CPSDOMXML&) = delete;
    CPSDOMXML& operator=(const CPSDOMXML&) = delete;

    // The object's XML text, its root element named by its class.
    std::string SaveObject(CPSDOM* object);
    // A new object of the class that the root element names, owned by the
    // caller; null without a root element or for an unknown class. Text that
    // does not parse throws CPSCOMException (E_FAIL).
    CPSDOM* LoadObject(const std::string& text);

    HRESULT BeginElement(const std::string& name, CPSDOM* object) override;
    HRESULT WriteProperty(const std::string& name, const std::string& text) override;
    HRESULT EndElement() override;

    // Finds the child by exact comparison of its tag with name.
    HRESULT EnterElement(const std::string& name, CPSDOM* object) override;
    std::string ReadProperty(const std::string& name) override;
    HRESULT LeaveElement() override;

private:
    void MakeDocumentCurrent();
    HRESULT MakeParentCurrent();
    Microsoft::WRL::ComPtr<IXMLDOMElement> CurrentElement();

    Microsoft::WRL::ComPtr<IXMLDOMDocument> m_document;
    Microsoft::WRL::ComPtr<IXMLDOMNode> m_current;
    // The depth of the element that reading has entered; 0 at the document.
    int m_depth = 0;
};

// The class id of MSXML 4.0's DOMDocument40 (the MinGW headers declare it but
// no library defines it).
extern const CLSID CLSID_PSDOMDocument40;
