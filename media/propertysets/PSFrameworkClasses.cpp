#include "PSBoolProp.h"
#include "PSClassRegistry.h"
#include "PSEnumEntry.h"
#include "PSObjectContainer.h"
#include "PSPicture.h"
#include "PSPropertiesVector.h"
#include "PSStringProps.h"
#include "PSTemplProp.h"

#include <vector>

namespace {

// Builds the class's map, which registers the class, and keeps the instance
// until the registration ends.
template <class Class>
void Register(std::vector<std::unique_ptr<CPSDOM>>& temporaries)
{
    temporaries.push_back(std::make_unique<Class>());
    temporaries.back()->GetReadPropertyMap();
}

}  // namespace

void PSRegisterFrameworkClasses()
{
    // The one-time guard, not the registry lock, serialises this: a thread that
    // builds a class map meanwhile takes the registry lock only to register.
    static const bool done = [] {
        std::vector<std::unique_ptr<CPSDOM>> temporaries;
        Register<CKOBPSObjectContainer>(temporaries);
        Register<CKOBPSPicture>(temporaries);
        Register<CPSPropertiesVectorImpl>(temporaries);
        Register<CPSTemplProp<long>>(temporaries);
        Register<CPSTemplProp<int>>(temporaries);
        Register<CPSTemplProp<unsigned long>>(temporaries);
        Register<CPSTemplProp<double>>(temporaries);
        Register<CPSTemplProp<__int64>>(temporaries);
        Register<PROP_STRING>(temporaries);
        Register<PROP_WSTRING>(temporaries);
        Register<PROP_BOOL>(temporaries);
        Register<PROP_ENUM_ENTRY>(temporaries);
        while (!temporaries.empty())
            temporaries.pop_back();
        return true;
    }();
    (void)done;
}
