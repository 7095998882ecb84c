#include "PSXml.h"

#include "PSCOMException.h"
#include "PSDOMXML.h"

HRESULT PSWriteObject(CPSDOM* object, const std::string& name, CPSDOMWriter* writer)
{
    writer->BeginElement(name, object);
    object->GetWritePropertyMap().Walk(
        [&](const std::string& entry, CPSBaseProperty& accessor) { accessor.Write(object, entry, writer); });
    writer->EndElement();
    return S_OK;
}

HRESULT PSReadObject(CPSDOM* object, const std::string& name, CPSDOMReader* reader)
{
    // A missing element leaves the member as it is and the reader where it was,
    // so the members after it are still read from their own element.
    if (reader->EnterElement(name, object) != S_OK)
        return S_FALSE;
    object->GetReadPropertyMap().Walk(
        [&](const std::string& entry, CPSBaseProperty& accessor) { accessor.Read(object, entry, reader); });
    reader->LeaveElement();
    return S_OK;
}

std::string PSSaveToXml(CPSDOM* object)
{
    try {
        CPSDOMXML xml;
        return xml.SaveObject(object);
    } catch (const CPSCOMException&) {
        return std::string();
    }
}

CPSDOM* PSLoadFromXml(const std::string& text)
{
    try {
        CPSDOMXML xml;
        return xml.LoadObject(text);
    } catch (const CPSCOMException&) {
        return nullptr;
    }
}
