// Reading objects back from property-set XML in the tests.
#pragma once

#include "PSXml.h"

#include <memory>
#include <string>

// The object that the text names, when it is of class Class; else null.
template <class Class>
std::unique_ptr<Class> PSLoadAs(const std::string& text)
{
    std::unique_ptr<CPSDOM> object(PSLoadFromXml(text));
    Class* loaded = dynamic_cast<Class*>(object.get());
    if (loaded)
        object.release();
    return std::unique_ptr<Class>(loaded);
}

// The object written as XML and read back.
template <class Class>
std::unique_ptr<Class> PSRoundTrip(Class& object)
{
    return PSLoadAs<Class>(PSSaveToXml(&object));
}
