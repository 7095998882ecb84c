// The XML text form of property sets: the writer and reader interfaces, the
// walks over an object's property map and the entry points.
#pragma once

#include "PSDOM.h"

#include <string>

class CPSDOMWriter
{
public:
    // Starts a child element of the current element and makes it current.
    virtual HRESULT BeginElement(const std::string& name, CPSDOM* object) = 0;
    // Sets an attribute of the current element.
    virtual HRESULT WriteProperty(const std::string& name, const std::string& text) = 0;
    // Makes the parent of the current element current.
    virtual HRESULT EndElement() = 0;

protected:
    ~CPSDOMWriter() = default;
};

class CPSDOMReader
{
public:
    // Makes the first child element of that tag current: S_OK; S_FALSE when there
    // is none, and the current element stays.
    virtual HRESULT EnterElement(const std::string& name, CPSDOM* object) = 0;
    // The attribute's text; "" when it is absent.
    virtual std::string ReadProperty(const std::string& name) = 0;
    // Makes the parent of the current element current.
    virtual HRESULT LeaveElement() = 0;

protected:
    ~CPSDOMReader() = default;
};

// Writes the object as an element of that tag: attributes and child elements in
// the order of its write map.
HRESULT PSWriteObject(CPSDOM* object, const std::string& name, CPSDOMWriter* writer);
// Reads the object from the child element of that tag in the order of its read
// map. S_FALSE, and the object left as it was, when there is no such element.
HRESULT PSReadObject(CPSDOM* object, const std::string& name, CPSDOMReader* reader);

// The object's XML text; "" when it cannot be written. Needs COM on the thread.
std::string PSSaveToXml(CPSDOM* object);
// A new object of the class that the root element names, read from the text;
// null when the text does not parse or names no registered class.
CPSDOM* PSLoadFromXml(const std::string& text);
