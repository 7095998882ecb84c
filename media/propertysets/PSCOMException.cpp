/*
 * Turns failing HRESULTs into exceptions; success codes such as S_FALSE pass through unchanged.
 */
#include "PSCOMException.h"

CPSCOMException::CPSCOMException(HRESULT hr) : m_hr(hr), m_text("COM Error: " + std::to_string(static_cast<long>(hr)))
{
}

HRESULT PSCheckHResult(HRESULT hr)
{
    if (hr < 0)
        throw CPSCOMException(hr);
    return hr;
}
