/*
 * Registers the COM environment that gtest sets up before the tests.
 */
#include "support/DShowTestGraph.h"

static testing::Environment* const g_comEnvironment = testing::AddGlobalTestEnvironment(
    new testsupport::ComEnvironment);
