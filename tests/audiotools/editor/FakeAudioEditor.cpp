/*
 * One pointer answers for the three interfaces the fake knows, and New and Save write their
 * arguments into the log as text.
 */
#include "FakeAudioEditor.h"

STDMETHODIMP FakeAudioEditor::QueryInterface(REFIID iid, void** ppv)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAudioEditor2)) {
        *ppv = static_cast<IAudioEditor2*>(this);
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP FakeAudioEditor::New(LONG frequency, LONG channels)
{
    return Log("New " + std::to_string(frequency) + " " + std::to_string(channels));
}

STDMETHODIMP FakeAudioEditor::Save(BSTR fileName, VARIANT_BOOL selectedOnly, FormatTypeConstants fileType)
{
    Log("Save " + std::string(CString(fileName)) + (selectedOnly ? " selection " : " whole ") +
        std::to_string(fileType));
    // Log's own S_OK is dropped here, so a failing save still leaves its entry.
    return saveResult;
}
