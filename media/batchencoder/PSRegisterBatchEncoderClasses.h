// Registration of every class of the batch encoder's job model, settings and
// profiles, so that profile lists and jobs can be read from XML and cloned.
#pragma once

#include "PSDOM.h"

#include <memory>

// A class that the registration handles: its name and a maker of a
// default-constructed prototype.
struct PSBatchEncoderClass
{
    LPCSTR name;
    std::unique_ptr<CPSDOM> (*makePrototype)();
};

// The classes, in the order in which they are registered.
extern const PSBatchEncoderClass kPSBatchEncoderClasses[38];

// Registers the framework's classes, then builds the property map of each
// class above, which registers it. Only the first completed call in a
// process does work; a call that fails (an allocation throwing) leaves the
// next one to start again. Runs on the user-interface thread before any
// property set is read or cloned elsewhere.
void PSRegisterBatchEncoderClasses();
