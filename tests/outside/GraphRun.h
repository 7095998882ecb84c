// Running a test graph to its end.
#pragma once

#include "support/DShowTestGraph.h"
#include "TestPushSource.h"

#include "DSLibGraph.h"
#include "DShowMediaType.h"

#include <string>
#include <vector>

// The first of EC_COMPLETE, EC_ERRORABORT and EC_USERABORT that the graph's
// events bring within 30 s, or E_ABORT when none comes.
long WaitForGraphEnd(IMediaEvent* events);

// The type of the connection of the filter's first output pin; empty when
// it is not connected.
CMediaType ConnectionTypeOf(IBaseFilter* filter);

// Runs the graph without a clock, hands the samples to the source (sample i
// starting at starts[i] where that is given and not negative), then the end
// of the stream, and stops once the graph ends: the event that ended it, or
// the failure.
long RunPushedSamples(CDSLibGraph& graph, CTestPushSource& source, const std::vector<std::string>& samples,
                      const std::vector<REFERENCE_TIME>& starts = {});
