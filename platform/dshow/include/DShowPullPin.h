// An input pin that reads its upstream through IAsyncReader, as parsers do
// behind a file reader: the connection holds the reader.
#pragma once

#include "DShowPins.h"

class CPullInputPin : public CBasePin
{
public:
    CPullInputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name);

    // The upstream reader while connected; null otherwise. No new reference.
    IAsyncReader* Reader() const { return m_reader.Get(); }

protected:
    // After the reader was taken: a derived parser reads the stream here and
    // may refuse the connection.
    virtual HRESULT OnReaderConnected(IAsyncReader* reader) = 0;
    virtual void OnReaderDisconnected() {}

    HRESULT CompleteConnect(IPin* receivePin) override;
    void BreakConnect() override;

private:
    ComPtr<IAsyncReader> m_reader;
};

// Reads bytes through a reader; false when it could not read all of them.
bool ReadFromReader(IAsyncReader* reader, LONGLONG position, LONG length, BYTE* buffer);
