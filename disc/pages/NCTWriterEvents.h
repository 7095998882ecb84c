// What the disc pages and the burn settings dialog hear when the writers or
// the disc in the chosen writer may have changed.
#pragma once

class NCTWriterEvents
{
public:
    // Brings the writer, speed and gauge state up to date; the flag is unused.
    virtual void OnWriterChanged(bool bFlag) = 0;
    virtual void OnWriterEvent() {}

protected:
    ~NCTWriterEvents() = default;
};
