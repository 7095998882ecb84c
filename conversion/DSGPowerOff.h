// Switching the computer off after a conversion run: the seam that tests
// replace, the system's normal (not forced) power-off, and the countdown
// that the user can still stop.
#pragma once

#include <afx.h>

class IDSGPowerOff
{
public:
    virtual ~IDSGPowerOff() = default;
    // True when the system accepted the request.
    virtual bool PowerOff() = 0;
};

// Enables the shutdown privilege, then asks the system for a power-off that
// lets programs end normally.
class CDSGSystemPowerOff : public IDSGPowerOff
{
public:
    bool PowerOff() override;
};

// Whole seconds counted down by ticks; fires once at zero unless stopped.
class CDSGPowerOffCountdown
{
public:
    void Start(int seconds);
    void Stop();
    // One second has passed: true exactly when the count reaches zero.
    bool Tick();
    bool IsRunning() const { return m_bRunning; }
    int GetSecondsLeft() const { return m_nLeft; }

private:
    bool m_bRunning = false;
    int m_nLeft = 0;
};
