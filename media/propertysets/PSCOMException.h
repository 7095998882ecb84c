// The failure of a DOM call inside the property-set XML layer.
#pragma once

#include <windows.h>

#include <exception>
#include <string>

class CPSCOMException : public std::exception
{
public:
    explicit CPSCOMException(HRESULT hr);
    HRESULT GetHResult() const { return m_hr; }
    // "COM Error: " and the HRESULT in signed decimal.
    const char* what() const noexcept override { return m_text.c_str(); }

private:
    HRESULT m_hr;
    std::string m_text;
};

// hr when it is not negative; throws CPSCOMException otherwise.
HRESULT PSCheckHResult(HRESULT hr);
