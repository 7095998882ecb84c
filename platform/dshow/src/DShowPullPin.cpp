/*
 * Connects an input pin that reads its data through the peer's IAsyncReader instead of being sent
 * samples.
 */
#include "DShowPullPin.h"

CPullInputPin::CPullInputPin(CBaseFilter* filter, CCritSec& lock, LPCWSTR name)
    : CBasePin(filter, lock, name, PINDIR_INPUT)
{
}

HRESULT CPullInputPin::CompleteConnect(IPin* receivePin)
{
    HRESULT hr = receivePin->QueryInterface(IID_IAsyncReader, m_reader.PutVoid());
    if (FAILED(hr))
        return hr;
    hr = OnReaderConnected(m_reader.Get());
    if (FAILED(hr))
        m_reader.Reset();
    return hr;
}

void CPullInputPin::BreakConnect()
{
    // The reader is unset if OnReaderConnected failed, so OnReaderDisconnected pairs only with a
    // successful connect.
    if (m_reader) {
        m_reader.Reset();
        OnReaderDisconnected();
    }
}

bool ReadFromReader(IAsyncReader* reader, LONGLONG position, LONG length, BYTE* buffer)
{
    // SyncRead gives S_FALSE for a short read, which counts as failure here.
    return reader && length >= 0 && reader->SyncRead(position, length, buffer) == S_OK;
}
