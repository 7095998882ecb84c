// Two pinless filters in one module.
#include "DShowFilter.h"
#include "FilterModule.h"
#include "TestPairClasses.h"

namespace {

// The class id and the name are template arguments, so the constructor needs nothing but the outer
// unknown and one body serves both filters. The name must be an array with linkage to be usable
// here.
template <const CLSID& Clsid, const wchar_t* Name>
class CPairFilter : public CBaseFilter
{
public:
    explicit CPairFilter(IUnknown* outer) : CBaseFilter(Name, outer, m_filterLock, Clsid) {}
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

private:
    CCritSec m_filterLock;
};

using CPairFilterA = CPairFilter<CLSID_DSLibTestPairA, kTestPairNameA>;
using CPairFilterB = CPairFilter<CLSID_DSLibTestPairB, kTestPairNameB>;

}  // namespace

const FilterModuleClass g_FilterModuleClasses[] = {
    {&CLSID_DSLibTestPairA, &CreateModuleObject<CPairFilterA>},
    {&CLSID_DSLibTestPairB, &CreateModuleObject<CPairFilterB>},
};
// Kept by hand: it has to equal the number of entries above.
const int g_FilterModuleClassCount = 2;
