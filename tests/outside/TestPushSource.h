// A source filter that the test itself drives: its output pin offers one
// media type, and the test hands it the bytes of each sample and the end of
// the stream while the graph is paused or running, so that a test decides
// exactly what a downstream filter receives and when its stream stops.
#pragma once

#include "DShowFilter.h"
#include "DShowPins.h"

#include <memory>
#include <string>

class CTestPushSource : public CBaseFilter
{
public:
    explicit CTestPushSource(const AM_MEDIA_TYPE& type);
    ~CTestPushSource() override;

    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int index) override;

    // One sample with these bytes (at most 64 KB), with a media time that
    // stops there when mediaStop is not negative, and with a start time when
    // start is not negative.
    HRESULT Deliver(const std::string& bytes, LONGLONG mediaStop = -1, REFERENCE_TIME start = -1);
    HRESULT DeliverEndOfStream();

private:
    class OutputPin;

    CCritSec m_filterLock;
    std::unique_ptr<OutputPin> m_pin;
};

// A new source with one reference.
ComPtr<IBaseFilter> MakeTestPushSource(const AM_MEDIA_TYPE& type, CTestPushSource** source);
