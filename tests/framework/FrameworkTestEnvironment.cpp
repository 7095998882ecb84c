/*
 * Points the product's registry root at a key named after the process id before the first test,
 * and deletes that key after the last. Tests reach the same path through ProductRoot.
 */
#include "FrameworkTestEnvironment.h"

#include "KorRegistry.h"

#include <gtest/gtest.h>

namespace frameworktests {

namespace {

CString ProductName()
{
    CString name;
    name.Format("Framework-%lu", GetCurrentProcessId());
    return name;
}

class RegistryRootEnvironment : public testing::Environment
{
public:
    void SetUp() override { KorSetProductRoot("BravikTests", ProductName()); }
    void TearDown() override
    {
        CString key = "SOFTWARE\\BravikTests\\" + ProductName();
        RegDeleteTreeA(HKEY_CURRENT_USER, key);
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, key);
    }
};

// Registered during static initialisation; gtest takes ownership and deletes the object.
const testing::Environment* const g_environment = testing::AddGlobalTestEnvironment(new RegistryRootEnvironment);

}  // namespace

CString ProductRoot()
{
    return "SOFTWARE\\BravikTests\\" + ProductName() + "\\";
}

}  // namespace frameworktests
