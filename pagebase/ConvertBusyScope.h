// Holds a page host's busy flag, which makes the main window refuse to
// close, for the life of the scope: a modal loop that runs meanwhile must
// not let the main window close and take the page with it. The flag found
// is given back, so a scope opened inside another one leaves it set.
#pragma once

template <class Host>
class ConvertBusyScope
{
public:
    explicit ConvertBusyScope(Host* host) : m_host(host)
    {
        if (m_host == nullptr)
            return;
        m_bWasBusy = m_host->IsConvertBusy();
        m_host->SetConvertBusy(true);
    }
    ~ConvertBusyScope()
    {
        if (m_host != nullptr)
            m_host->SetConvertBusy(m_bWasBusy);
    }
    ConvertBusyScope(const ConvertBusyScope&) = delete;
    ConvertBusyScope& operator=(const ConvertBusyScope&) = delete;

private:
    Host* m_host;
    bool m_bWasBusy = false;
};
